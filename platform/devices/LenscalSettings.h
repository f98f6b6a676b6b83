#pragma once
// Marking-field and scanner-correction settings (the Lenscal library's values).
// A value type. Stored in "Lenscal.ini" in the program folder.

#include <QString>

#include <array>

class CLenscalSettings
{
public:
    double fieldX = 110.0; ///< mm
    double fieldY = 110.0;
    int flag1 = 0;
    int flag2 = 0;
    int flag3 = 0;
    /// Correction mode 0: nine values, the last three scale factors.
    std::array<double, 9> correction0{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
    /// Correction mode 1: three factors and the correction file.
    std::array<double, 3> correction1{1.0, 1.0, 1.0};
    QString correctionFile;

    template <class Io> void Exchange(Io& io)
    {
        io.Positive("Field", "SizeX", fieldX);
        io.Positive("Field", "SizeY", fieldY);
        io.Int("Field", "Flag1", flag1, 0, 1);
        io.Int("Field", "Flag2", flag2, 0, 1);
        io.Int("Field", "Flag3", flag3, 0, 1);
        static const char* keys0[9] = {"Value0", "Value1", "Value2", "Value3", "Value4",
                                       "Value5", "Value6", "Value7", "Value8"};
        for (int i = 0; i < 9; ++i)
            io.Double("Correction0", keys0[i], correction0[static_cast<std::size_t>(i)]);
        static const char* keys1[3] = {"Factor0", "Factor1", "Factor2"};
        for (int i = 0; i < 3; ++i)
            io.Double("Correction1", keys1[i], correction1[static_cast<std::size_t>(i)]);
        io.Text("Correction1", "File", correctionFile);
    }
};
