// The Shx font reader with arbitrary bytes: it must refuse or read, never crash or hang.
#include "Glyphs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    if (auto face = Glyphs::ReadShx(bytes, QStringLiteral("fuzz"), &error))
        (void)Glyphs::Flatten(
            face->glyphs.empty() ? Glyphs::PathList() : face->glyphs.begin()->second.strokes, 0.01);
    return 0;
}
