/*
 * Runs the studio executable as a child process on a temporary data folder and talks to it over
 * loopback. start() must come before any request: it reads the JSON line the child prints first,
 * and the request URLs are built from the ports in it. Casino requests go by HTTPS against the CA
 * file in the data folder, control requests by plain HTTP with a token read from operator.ini.
 * Both kinds end in await(), which turns Qt's asynchronous reply into a plain value, and the
 * waitFor methods poll the control API on top of that.
 */
#include "StudioProcess.h"

#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#ifndef ROULETTE_STUDIO_BIN
#error "ROULETTE_STUDIO_BIN must name the roulette-studio executable"
#endif

using namespace std::chrono_literals;

namespace roulette::test {

namespace {

StudioProcess::Reply await(QNetworkReply* reply) {
    const bool done = waitUntil([reply] { return reply->isFinished(); }, 10s);
    StudioProcess::Reply out;
    if (!done) {
        // An aborted reply would report itself as cancelled, so the timeout is set by hand; status
        // stays 0 and the body empty.
        reply->abort();
        out.networkError = QNetworkReply::TimeoutError;
    } else {
        // Without an HTTP answer, as on a refused connection, the attribute is invalid and toInt()
        // gives 0.
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.networkError = reply->error();
        out.body = reply->readAll();
    }
    // The network manager leaves its replies to the caller. Deletion waits for the event loop, and
    // the body has been copied out by then.
    reply->deleteLater();
    return out;
}

// "+" must travel as %2B: the server reads a "+" as a blank.
QByteArray encodeForm(const QList<QPair<QString, QString>>& form) {
    QByteArray out;
    for (const auto& [key, value] : form) {
        // Even an empty key leaves a "=" behind, so `out` is empty only before the first pair: (a,
        // 1), (b, x y) gives a=1&b=x%20y.
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

}  // namespace

StudioProcess::StudioProcess(QStringList arguments)
    : extraArguments(std::move(arguments)), controlManager(std::make_unique<QNetworkAccessManager>()) {
    if (!data.isValid())
        throw std::runtime_error("no temporary folder for the studio");
}

StudioProcess::~StudioProcess() {
    (void)stop();
}

void StudioProcess::start() {
    // Destroying a QProcess kills a child still running, so stop() comes first, as in restart().
    // `captured` is not cleared and spans all runs.
    process = std::make_unique<QProcess>();
    QStringList arguments = {
        QStringLiteral("--data"),        data.path(),         QStringLiteral("--https-port"),   QStringLiteral("0"),
        QStringLiteral("--socket-port"), QStringLiteral("0"), QStringLiteral("--control-port"), QStringLiteral("0")};
    // A default is added only when the caller left the option out. contains() compares whole
    // elements, so an option and its value must be separate list entries.
    if (!extraArguments.contains(QStringLiteral("--rtmp-port"))) {
        arguments << QStringLiteral("--rtmp-port") << QStringLiteral("0");
    }
    if (!extraArguments.contains(QStringLiteral("--second-ms"))) {
        arguments << QStringLiteral("--second-ms") << QStringLiteral("50");
    }
    if (!extraArguments.contains(QStringLiteral("--betting-seconds"))) {
        arguments << QStringLiteral("--betting-seconds") << QStringLiteral("11");
    }
    arguments += extraArguments;
    process->start(QStringLiteral(ROULETTE_STUDIO_BIN), arguments);
    if (!process->waitForStarted(10000))
        throw std::runtime_error("roulette-studio did not start");
    QByteArray line;
    // The line may arrive in pieces, so they are gathered until a newline. A child that exits
    // early also ends the wait, instead of using up the 20 s.
    const bool ready = waitUntil(
        [&] {
            line += process->readAllStandardOutput();
            return line.contains('\n') || process->state() == QProcess::NotRunning;
        },
        20s);
    captured += line + process->readAllStandardError();
    const QJsonObject ports = QJsonDocument::fromJson(line.left(line.indexOf('\n'))).object();
    // `ready` is also true when the child ended without a ports line; the empty object catches
    // that case.
    if (!ready || ports.isEmpty()) {
        throw std::runtime_error("roulette-studio printed no ports line: " + captured.toStdString());
    }
    https = static_cast<quint16>(ports.value(QStringLiteral("https_port")).toInt());
    socket = static_cast<quint16>(ports.value(QStringLiteral("socket_port")).toInt());
    control = static_cast<quint16>(ports.value(QStringLiteral("control_port")).toInt());
    rtmp = static_cast<quint16>(ports.value(QStringLiteral("rtmp_port")).toInt());
}

int StudioProcess::stop(int signal) {
    // This check must precede kill(): processId() is 0 once the child has ended, and pid 0 would
    // signal the test's own process group.
    if (!process || process->state() == QProcess::NotRunning)
        return process ? process->exitCode() : 0;
    ::kill(static_cast<pid_t>(process->processId()), signal);
    const bool ended = waitUntil([this] { return process->state() == QProcess::NotRunning; }, 10s);
    captured += process->readAllStandardOutput() + process->readAllStandardError();
    if (!ended) {
        process->kill();
        (void)process->waitForFinished(5000);
        return -1;
    }
    // A child ended by the signal itself counts as a crash and gives -1; one that handles the
    // signal and exits gives its own code.
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

QByteArray StudioProcess::output() {
    // Reading drains the QProcess buffers, so new text is appended to `captured` and repeated
    // calls still return everything. Standard output goes before standard error within each read,
    // whatever order they were written in.
    if (process)
        captured += process->readAllStandardOutput() + process->readAllStandardError();
    return captured;
}

QString StudioProcess::setting(const QString& file, const QString& key) const {
    QFile source(data.path() + QLatin1Char('/') + file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : source.readAll().split('\n')) {
        // Including the "=" keeps a key from matching a longer one that starts the same. For
        // TERMINAL_ID=7 the value starts at index 11 + 1 = 12. The first match wins.
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    }
    return {};
}

int StudioProcess::addUser(const QString& name, const QString& password, const QStringList& extra) {
    QProcess adder;
    adder.start(QStringLiteral(ROULETTE_STUDIO_BIN),
                QStringList{QStringLiteral("--data"), data.path(), QStringLiteral("--add-user"), name} + extra);
    if (!adder.waitForStarted(10000))
        return -1;
    adder.write(password.toUtf8() + '\n');
    // Closing takes effect after the pending password is written, and gives the child an end of
    // input.
    adder.closeWriteChannel();
    if (!adder.waitForFinished(20000))
        return -1;
    return adder.exitCode();
}

// Only a reference to the studio is kept, so it must outlive the client. Ports are asked for at
// each request, so a client may be built before start() and used across restart().
StudioProcess::Casino::Casino(const StudioProcess& owner)
    : studio(owner), manager(std::make_unique<QNetworkAccessManager>()) {}

// Defined here because unique_ptr needs the complete QNetworkAccessManager, which the header only
// forward-declares.
StudioProcess::Casino::~Casino() = default;

namespace {

QNetworkRequest casinoRequest(const StudioProcess& studio, const QString& pathAndQuery) {
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(studio.httpsPort()).arg(pathAndQuery)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the system's CAs, so only certificates issued under the studio's own CA are
    // accepted. The file is read for each request.
    tls.setCaCertificates(QSslCertificate::fromPath(studio.caFile()));
    request.setSslConfiguration(tls);
    return request;
}

}  // namespace

StudioProcess::Reply StudioProcess::Casino::get(const QString& pathAndQuery) {
    return await(manager->get(casinoRequest(studio, pathAndQuery)));
}

void StudioProcess::Casino::getAndAbandon(const QString& pathAndQuery, const std::function<bool()>& abandonWhen) {
    QNetworkReply* reply = manager->get(casinoRequest(studio, pathAndQuery));
    (void)waitUntil(abandonWhen, 10s);
    reply->abort();
    reply->deleteLater();
}

StudioProcess::Reply StudioProcess::Casino::post(const QString& path, const QList<QPair<QString, QString>>& form) {
    QNetworkRequest request = casinoRequest(studio, path);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    return await(manager->post(request, encodeForm(form)));
}

StudioProcess::Reply StudioProcess::controlRequest(const QByteArray& method, const QString& pathAndQuery,
                                                   const QByteArray& body, bool withToken) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(control).arg(pathAndQuery)));
    if (withToken) {
        // The token is read from the file each time, not cached.
        request.setRawHeader(
            "Authorization",
            "Bearer " + setting(QStringLiteral("operator.ini"), QStringLiteral("CONTROL_TOKEN")).toLatin1());
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return await(controlManager->sendCustomRequest(request, method, body));
}

QJsonDocument StudioProcess::controlGet(const QString& pathAndQuery) {
    const Reply reply = controlRequest("GET", pathAndQuery, {}, true);
    // EXPECT marks the test failed but does not stop it; a body that is not JSON comes back as a
    // null document.
    EXPECT_EQ(reply.status, 200) << pathAndQuery.toStdString() << ": " << reply.body.toStdString();
    return QJsonDocument::fromJson(reply.body);
}

QJsonDocument StudioProcess::controlPost(const QString& path, const QJsonObject& body) {
    const Reply reply = controlRequest("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), true);
    EXPECT_EQ(reply.status, 200) << path.toStdString() << ": " << reply.body.toStdString();
    return QJsonDocument::fromJson(reply.body);
}

int StudioProcess::controlStatusWithoutToken(const QString& path) {
    return controlRequest("GET", path, {}, false).status;
}

QString StudioProcess::waitForBettingOpen() {
    QString gameId;
    (void)waitUntil(
        [&] {
            const QJsonObject phase = controlGet(QStringLiteral("/phase")).object();
            // The id is taken only while betting is open, so a non-empty id ends the wait.
            if (phase.value(QStringLiteral("betting_open")).toBool())
                gameId = phase.value(QStringLiteral("game_id")).toString();
            return !gameId.isEmpty();
        },
        20s);
    return gameId;
}

bool StudioProcess::waitForBettingClosed(const QString& gameId) {
    return waitUntil(
        [&] {
            const QJsonObject phase = controlGet(QStringLiteral("/phase")).object();
            // A changed id counts as closed too: the next game may already be open by the time of
            // a poll.
            return phase.value(QStringLiteral("game_id")).toString() != gameId ||
                   !phase.value(QStringLiteral("betting_open")).toBool();
        },
        20s);
}

bool StudioProcess::waitForGameRecorded(const QString& gameId) {
    return waitUntil([&] { return !resultKeyOf(gameId).isEmpty(); }, 20s);
}

QString StudioProcess::resultKeyOf(const QString& gameId) {
    // Looks only through the games this one request returns. A game not listed and one without a
    // result both give an empty key, which waitForGameRecorded() takes as not yet recorded.
    for (const QJsonValue& game : controlGet(QStringLiteral("/games?limit=100")).array()) {
        if (game.toObject().value(QStringLiteral("game_id")).toString() == gameId)
            return game.toObject().value(QStringLiteral("result_id")).toString();
    }
    return {};
}

qint64 StudioProcess::pid() const {
    return process ? process->processId() : 0;
}

}  // namespace roulette::test
