#pragma once
// VX_LayerManager: a document's pen table. It owns 256 pens, each a marking record
// (MarkParameters) and a display record (MarkParameterProperty), and the number of the current
// pen that new objects take. Pen 255 is the pointer pen: previews run with it and its mark speed
// is the pointer speed; the pen lists show pens 0 to 254 only.
//
// It stores itself as the "PARAMETERS" section of the job file and a single pen as the body of a
// ".par" parameter file. Readers check every line and leave the table as it was on damaged input.
//
// A value type, not thread-safe: the user-interface thread owns it; a marking run reads the
// record arrays it fetched when the run started.

#include "MarkParameterProperty.h"
#include "MarkParameters.h"

#include <QRgb>

#include <array>
#include <span>

class VX_Archive;

class VX_LayerManager
{
public:
    static constexpr int PenCount = 256;
    static constexpr int PointerPen = 255;
    /// Pens 0 to ListedPenCount - 1 appear in the pen lists; the pointer pen does not.
    static constexpr int ListedPenCount = 255;
    /// Format version of both file forms; readers refuse a newer one.
    static constexpr int FormatVersion = 1;

    /// Every pen with the default marking record, switched on, in its default colour; pen 0 current.
    VX_LayerManager();

    /// The 256 marking records, indexed by pen number.
    std::span<MarkParameters, PenCount> GetMarkParameters() { return m_params; }
    std::span<const MarkParameters, PenCount> GetMarkParameters() const { return m_params; }
    /// The 256 display records, indexed by pen number.
    std::span<MarkParameterProperty, PenCount> GetLayerProperty() { return m_props; }
    std::span<const MarkParameterProperty, PenCount> GetLayerProperty() const { return m_props; }

    int GetCurrentLayer() const { return m_currentLayer; }
    /// Makes pen 0..255 current; any other number is refused (false) and changes nothing.
    bool SetCurrentLayer(int pen);

    /// Colour of pen 0..255; black for any other number.
    QRgb GetLayerColor(int pen) const;
    /// The colour a pen has in a new pen table.
    static QRgb DefaultLayerColor(int pen);

    /// Writes the line "PARAMETERS", then every pen and the current pen, ending with a line of
    /// its own so that other sections may follow.
    void SaveLayerDataToFile(VX_Archive& ar) const;
    /// Reads the section body, called right after the caller read the line "PARAMETERS".
    /// Throws VX_FormatError on damaged input and then leaves the table as it was.
    void ReadLayerDataFromFile(VX_Archive& ar);

    /// Writes one pen (pen -1: the current pen) as the body of a parameter file: both records
    /// except the colour, which stays with the pen it is read into. False for a pen number
    /// outside -1..255 (nothing written).
    bool SaveSingleLayer(VX_Archive& ar, int pen) const;
    /// Reads a body written by SaveSingleLayer into a pen (-1: the current pen), keeping that
    /// pen's colour. False for a pen number outside -1..255 (nothing read). Throws VX_FormatError
    /// on damaged input and then leaves the pen as it was.
    bool ReadSingleLayer(VX_Archive& ar, int pen);

private:
    std::array<MarkParameters, PenCount> m_params;
    std::array<MarkParameterProperty, PenCount> m_props;
    int m_currentLayer = 0;
};
