/*
 * Splits a connection's byte stream into headers and bodies just far enough to measure them.
 * feed() collects a header up to its blank line, headerEnded() turns its fields into a body
 * length, and that many bytes are then counted off before the next header starts. The state lasts
 * between calls, so a request may be cut at any byte.
 */
#include "web/RequestLimiter.h"

#include <QList>

namespace roulette::studio {

RequestLimiter::RequestLimiter(qsizetype maxHeaderBytes, qsizetype maxBodyBytes)
    : maxHeader(maxHeaderBytes), maxBody(maxBodyBytes) {}

RequestLimiter::Verdict RequestLimiter::feed(const QByteArray& bytes) {
    qsizetype at = 0;
    while (verdict == Verdict::Within && at < bytes.size()) {
        // Body bytes are counted, not stored or searched, so a blank line inside a body can't end
        // a header. With 10 left and 25 bytes given, 10 go here and 15 go on to the next request.
        if (bodyLeft > 0) {
            const qsizetype taken = std::min(bodyLeft, bytes.size() - at);
            bodyLeft -= taken;
            at += taken;
            continue;
        }
        // Blank lines before a request line are allowed and skipped.
        if (header.isEmpty() && (bytes[at] == '\r' || bytes[at] == '\n')) {
            ++at;
            continue;
        }
        const qsizetype newline = bytes.indexOf('\n', at);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        header.append(bytes.constData() + at, end - at);
        at = end;
        // Tested before the end of the header, so a complete header that is too long is refused as
        // well.
        if (header.size() > maxHeader) {
            verdict = Verdict::HeaderTooLarge;
        } else if (newline >= 0 && (header.endsWith("\n\r\n") || header.endsWith("\n\n"))) {
            verdict = headerEnded();
        }
    }
    return verdict;
}

RequestLimiter::Verdict RequestLimiter::headerEnded() {
    qsizetype length = 0;
    for (const QByteArray& line : header.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding")
            return Verdict::LengthRequired;
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0)
                return Verdict::LengthRequired;
        }
    }
    header.clear();
    if (length > maxBody)
        return Verdict::BodyTooLarge;
    bodyLeft = length;
    return Verdict::Within;
}

}  // namespace roulette::studio
