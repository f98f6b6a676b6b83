// The image import with arbitrary bytes: the header checks run ahead of Qt's decoders, which
// must then refuse or read the picture into a bitmap, never crash, hang or allocate without
// bound. The format comes from the bytes, as for a file whose extension is wrong.
#include "Import.h"
#include "VX_Dib.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    std::string reason;
    // A small budget: pictures the real one admits decode for seconds under the sanitizers.
    const std::unique_ptr<VX_Dib> dib = Import::ReadBitmap(reader, reason, 128u << 20);
    if (dib && dib->GetImage().isNull())
        __builtin_trap(); // a bitmap always holds its picture
    return 0;
}
