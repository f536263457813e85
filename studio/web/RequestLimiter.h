#pragma once

#include <QByteArray>

namespace roulette::studio {

// Follows the bytes a client sends on one HTTP connection, request after request, and says
// when one breaks a limit: a header (request line and fields) longer than `maxHeaderBytes`,
// a body announced longer than `maxBodyBytes`, or a body without a length. Each byte is
// looked at once, so a header that never ends costs no more than its length allows.
class RequestLimiter {
public:
    enum class Verdict {
        Within,          // nothing broke a limit so far
        HeaderTooLarge,  // answer 431
        BodyTooLarge,    // answer 413
        LengthRequired,  // a chunked or otherwise unbounded body; answer 411
    };

    RequestLimiter(qsizetype maxHeaderBytes, qsizetype maxBodyBytes);

    // Takes the next bytes of the stream. Once a verdict other than Within is given, it stays.
    Verdict feed(const QByteArray& bytes);

private:
    Verdict headerEnded();

    qsizetype maxHeader;
    qsizetype maxBody;
    QByteArray header;       // the current request's header so far
    qsizetype bodyLeft = 0;  // bytes of the current body still to come
    Verdict verdict = Verdict::Within;
};

}  // namespace roulette::studio
