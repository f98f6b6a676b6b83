/*
 * Turns a command into the bytes of a request and picks the reply line out of the bytes that come
 * back. FindReply is meant to be run again over everything received whenever more arrives; once it
 * finds an end, the `length` bytes after `skip` go to Decode. Lengths are in bytes, for UTF-16
 * too, and no state is kept between calls.
 */
#include "HostReply.h"

#include <QStringDecoder>

namespace HostReply {

QByteArray EncodeRequest(const QString& command, bool unicode)
{
    const QString line = command + QStringLiteral("\r\n");
    if (!unicode)
        return line.toUtf8();
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder.encode(line);
}

namespace {

/// The code unit at `i` (a byte, or a UTF-16LE unit at an even offset).
int Unit(const QByteArray& bytes, qsizetype i, bool unicode)
{
    if (!unicode)
        return static_cast<unsigned char>(bytes[i]);
    // Low byte first: 0D 00 gives 0x000D, a CR. `i + 1` must exist, which FindReply ensures by
    // scanning whole units only.
    return static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
}

bool IsLineEnd(int unit)
{
    return unit == '\r' || unit == '\n';
}

} // namespace

Scan FindReply(const QByteArray& received, bool unicode, qsizetype& skip, qsizetype& length)
{
    const qsizetype step = unicode ? 2 : 1;
    // An odd byte at the end is half a UTF-16 unit and is not examined until its other half
    // arrives.
    const qsizetype usable = received.size() - received.size() % step;
    skip = 0;
    while (skip < usable && IsLineEnd(Unit(received, skip, unicode)))
        skip += step;
    for (qsizetype i = skip; i < usable; i += step) {
        if (IsLineEnd(Unit(received, i, unicode))) {
            length = i - skip;
            return length > kMaxReplyBytes ? Scan::TooLong : Scan::Complete;
        }
        // In UTF-8, exactly 4096 bytes still pass if a line end follows; a 4097th byte of text
        // does not.
        if (i - skip >= kMaxReplyBytes)
            return Scan::TooLong;
    }
    length = received.size() - skip;
    return length > kMaxReplyBytes ? Scan::TooLong : Scan::Incomplete;
}

bool Decode(const QByteArray& reply, bool unicode, QString& text, QString& error)
{
    if (reply.size() > kMaxReplyBytes) {
        error = QStringLiteral("the reply is longer than %1 bytes").arg(kMaxReplyBytes);
        return false;
    }
    if (unicode && reply.size() % 2) {
        error = QStringLiteral("the reply is no UTF-16LE text");
        return false;
    }
    // Stateless makes a sequence cut off at the end an error instead of something kept for a next
    // call.
    QStringDecoder decoder(unicode ? QStringDecoder::Utf16LE : QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(reply);
    if (decoder.hasError()) {
        error = unicode ? QStringLiteral("the reply is no UTF-16LE text")
                        : QStringLiteral("the reply is no UTF-8 text");
        return false;
    }
    text.clear();
    for (QChar c : decoded)
        if (c.category() != QChar::Other_Control)
            text += c;
    if (text.isEmpty()) {
        error = QStringLiteral("the reply is empty");
        return false;
    }
    return true;
}

} // namespace HostReply
