#pragma once
// The line protocol of serial-port and TCP/IP items: a request is the command and CR LF, in
// UTF-16LE when the item's Unicode flag is set, else UTF-8; a reply is the bytes up to the
// first CR or LF (or the peer's close), at most kMaxReplyBytes, in the same encoding, with
// control characters dropped. Pure; any thread.

#include <QByteArray>
#include <QString>

namespace HostReply {

inline constexpr int kMaxReplyBytes = 4096;

QByteArray EncodeRequest(const QString& command, bool unicode);

enum class Scan
{
    Incomplete, ///< no line end yet: wait for more
    Complete,   ///< `length` bytes form the reply, `consumed` with its line end
    TooLong,    ///< more than kMaxReplyBytes without a line end
};
/// Looks for the end of a reply in what arrived so far (leading line ends of an earlier reply
/// are skipped: `skip` bytes).
Scan FindReply(const QByteArray& received, bool unicode, qsizetype& skip, qsizetype& length);

/// The reply's text; false with `error` when it is empty (after dropping control characters)
/// or does not decode.
bool Decode(const QByteArray& reply, bool unicode, QString& text, QString& error);

} // namespace HostReply
