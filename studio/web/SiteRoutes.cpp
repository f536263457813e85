/*
 * Answers the pages around the game: site login, the exchange of a login ticket for a play
 * session, logout, registration, deposits and the start page. A login opens a site session, which
 * the deposit page and logout accept, and a login ticket, which authenticate() redeems for the
 * play session kept in the cookie. Password work leaves the calling thread through onWorker(),
 * while wallet and session calls stay off the pool. Attempts are limited by the client's address
 * prefix before any costly step.
 */
#include "web/SiteRoutes.h"

#include "security/AddressPrefix.h"
#include "security/OperatorSecrets.h"
#include "security/PlayerIds.h"
#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"
#include "web/CasinoDocuments.h"
#include "web/SessionCookie.h"

#include <QTimer>

namespace roulette::studio {

namespace {

// Only the title is escaped here; the body goes in as markup, so callers must escape whatever
// outside text they put into it. Both values are filled in by one arg() call, so a "%1" inside the
// body is not taken for a placeholder.
QByteArray page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
               "<meta name=\"viewport\" content=\"width=device-width\"></head><body><h1>%1</h1>%2"
               "</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

// The limit for a single deposit, itself included; earlier deposits are not counted.
const Money kLargestDeposit = Money::whole(10000);

}  // namespace

SiteRoutes::SiteRoutes(Wallet& owner, SessionStore& store, const OperatorSecrets& operatorSecrets,
                       const PlayerIds& playerIds)
    : wallet(owner), sessions(store), secrets(operatorSecrets), ids(playerIds) {
    // Logins and registrations share these two threads. A third password job waits in the pool's
    // queue, so a rush of them cannot occupy every core.
    checks.setMaxThreadCount(2);
}

// Paths are compared exactly, case included. On false the reply is left untouched, so the caller
// can offer the request elsewhere. The method is not looked at here; handlers that care check it
// themselves.
bool SiteRoutes::handle(const HttpRequest& request, HttpReply* reply) {
    const QString& path = request.path;
    if (path == QLatin1String("/WebServices/Login.aspx")) {
        *reply = login(request);
    } else if (path == QLatin1String("/cgibin/TarvoAuthentication")) {
        *reply = authenticate(request);
    } else if (path == QLatin1String("/Contents/Logout.aspx")) {
        *reply = logout(request);
    } else if (path == QLatin1String("/Contents/Register.aspx")) {
        *reply = registration(request);
    } else if (path == QLatin1String("/Contents/Deposit/Options.aspx")) {
        *reply = depositPage(request);
    } else if (path == QLatin1String("/") || path == QLatin1String("/index.html")) {
        *reply = index();
    } else {
        return false;
    }
    return true;
}

// Returns at once with a reply whose `later` does the job in three steps: wait `holdMs`, run
// `work` on the pool, then run `answer` back on the receiver's thread. `work` must therefore use
// only values it captured, while `answer` may touch the wallet, the sessions and the delays
// without locks. The functions are copied along because the calling method has long returned by
// then.
template <typename Result>
HttpReply SiteRoutes::onWorker(std::function<Result()> work, std::function<HttpReply(const Result&)> answer,
                               int holdMs) {
    HttpReply reply;
    reply.later = [this, work = std::move(work), answer = std::move(answer), holdMs](auto respond) {
        // The wait is a timer and not a sleep in the pool, so held logins do not block the two
        // threads for others.
        QTimer::singleShot(holdMs, &receiver, [this, work, answer, respond] {
            checks.start([this, work, answer, respond] {
                Result result = work();
                QMetaObject::invokeMethod(&receiver,
                                          [answer, respond, result = std::move(result)] { respond(answer(result)); });
            });
        });
    };
    return reply;
}

HttpReply SiteRoutes::login(const HttpRequest& request) {
    if (request.method != QLatin1String("POST"))
        return HttpReply::text(405, "use POST\n");
    // Only the form body counts: a password never travels in a query.
    QString name;
    QString password;
    for (const auto& [key, value] : request.form) {
        // The first non-empty value wins, so a blank userName followed by "ann" gives "ann". The
        // name is trimmed but the password is not, since blanks may belong to it.
        if (key == QLatin1String("userName") && name.isEmpty())
            name = value.trimmed();
        if (key == QLatin1String("password") && password.isEmpty())
            password = value;
    }
    const QString prefix = AddressPrefix::of(request.peer);
    if (!loginAttempts.allow(prefix))
        return HttpReply::tooManyAttempts();
    // A value is the time to hold this attempt before its password is checked; no value means
    // refusal. Once a hold is given, the attempt must reach end() with the same name and prefix,
    // so no early return belongs between here and onWorker().
    const std::optional<int> holdMs = accountDelays.begin(name, prefix);
    if (!holdMs)
        return HttpReply::tooManyAttempts();
    const Wallet::StoredPassword stored = wallet.storedPassword(name);
    return onWorker<bool>(
        [password, stored] { return PasswordHasher::verify(password.toStdString(), stored.hash) && stored.playerId; },
        [this, name, prefix, stored](const bool& matches) {
            accountDelays.end(name, prefix, matches);
            return matches ? loggedIn(*stored.playerId, name) : HttpReply::xml(CasinoDocuments::siteLoginRefused());
        },
        *holdMs);
}

// Runs only after the password matched. An empty token means that a session could not be opened,
// and the client then gets a 500 instead of a half-usable login.
HttpReply SiteRoutes::loggedIn(const QString& playerId, const QString& name) {
    CasinoDocuments::Member member;
    member.memberId = ids.publicId(playerId);
    member.userName = name;
    member.siteSession = sessions.open(playerId, SessionStore::Kind::Site);
    member.loginTicket = sessions.open(playerId, SessionStore::Kind::Login);
    if (member.siteSession.isEmpty() || member.loginTicket.isEmpty())
        return HttpReply::text(500, "login failed\n");
    return HttpReply::xml(CasinoDocuments::siteLoginAccepted(member));
}

HttpReply SiteRoutes::authenticate(const HttpRequest& request) {
    if (!authentications.allow(AddressPrefix::of(request.peer)))
        return HttpReply::tooManyAttempts();
    // The operator's values are checked before the ticket is touched, so a request with wrong ones
    // cannot use up a player's login.
    const bool operatorOk =
        secrets.matches(request.value(QStringLiteral("tarvo_id")), request.value(QStringLiteral("tarvo_pass")),
                        request.value(QStringLiteral("tid")));
    if (!operatorOk)
        return HttpReply::xml(CasinoDocuments::gameSessionRefused());
    const auto player = sessions.redeem(request.value(QStringLiteral("session_id")), SessionStore::Kind::Login);
    // The ticket alone is not enough: ext_id must be the public id of the same player. The refusal
    // is the same document as for wrong operator values, so it does not tell which part failed.
    if (!player || ids.playerOf(request.value(QStringLiteral("ext_id"))) != *player) {
        return HttpReply::xml(CasinoDocuments::gameSessionRefused());
    }
    const QString token = sessions.open(*player, SessionStore::Kind::Play);
    if (token.isEmpty())
        return HttpReply::xml(CasinoDocuments::gameSessionRefused());
    HttpReply reply = HttpReply::xml(CasinoDocuments::gameSession(token));
    SessionCookie::set(reply, token);
    return reply;
}

HttpReply SiteRoutes::logout(const HttpRequest& request) {
    // The game's cookie or the site's session names the player; either way both end.
    std::optional<QString> player = SessionCookie::player(request, sessions);
    // The cookie goes first, and the site session is asked only when the cookie names nobody. With
    // neither, the page is still shown and the cookie still removed, so logging out twice does no
    // harm.
    if (!player)
        player = sessions.playerOf(request.value(QStringLiteral("TRVSessionID")), SessionStore::Kind::Site);
    if (player)
        sessions.closeAll(*player);
    HttpReply reply = HttpReply::html(page(QStringLiteral("Logged out"), QStringLiteral("<p>See you soon.</p>")));
    SessionCookie::clear(reply);
    return reply;
}

HttpReply SiteRoutes::registration(const HttpRequest& request) {
    const QString form = QStringLiteral(
        "<form method=\"post\" action=\"/Contents/Register.aspx\">"
        "<p><label>User name <input name=\"userName\" maxlength=\"64\"></label></p>"
        "<p><label>Password <input name=\"password\" type=\"password\"></label></p>"
        "<p><button type=\"submit\">Open an account</button></p></form>");
    if (request.method != QLatin1String("POST"))
        return HttpReply::html(page(QStringLiteral("Register"), form));
    // Showing the form costs no attempt; every POST takes one, even if it is refused further down.
    if (!registrations.allow(AddressPrefix::of(request.peer)))
        return HttpReply::tooManyAttempts();
    const QString name = request.form.isEmpty() ? QString() : request.value(QStringLiteral("userName")).trimmed();
    QString password;
    for (const auto& [key, value] : request.form) {
        if (key == QLatin1String("password"))
            password = value;
    }
    // Holds its own copy of the form because the worker's answer may call it after this method has
    // returned. The error is escaped since it may repeat what the user typed.
    const auto refused = [form](const QString& error) {
        return HttpReply::html(page(QStringLiteral("Register"),
                                    QStringLiteral("<p>Not registered: %1.</p>").arg(error.toHtmlEscaped()) + form));
    };
    QString error;
    if (password.size() < 8)
        return refused(QStringLiteral("the password must have at least 8 characters"));
    // An early check that spares the hashing for an account that would be refused anyway.
    if (!wallet.canAddAccount(name, password, &error))
        return refused(error);
    return onWorker<PasswordHasher::Hash>(
        [password] { return PasswordHasher::hash(password.toStdString()); },
        [this, name, refused](const PasswordHasher::Hash& hash) {
            QString storeError;
            // Time has passed since the early check, and another registration may have taken the
            // name meanwhile, so this result decides.
            if (!wallet.storeAccount(name, hash, &storeError))
                return refused(storeError);
            return HttpReply::html(page(
                QStringLiteral("Welcome"),
                QStringLiteral("<p>Your account %1 is open. Log in from the game.</p>").arg(name.toHtmlEscaped())));
        });
}

HttpReply SiteRoutes::depositPage(const HttpRequest& request) {
    const QString siteSession = request.value(QStringLiteral("TRVSessionID"));
    const auto playerId = sessions.playerOf(siteSession, SessionStore::Kind::Site);
    if (!playerId) {
        return HttpReply::html(page(QStringLiteral("Deposit"), QStringLiteral("<p>Please log in again.</p>")));
    }
    QString note;
    if (request.method == QLatin1String("POST")) {
        const auto amount = Money::parse(request.value(QStringLiteral("amount")).toStdString());
        // The tests run from left to right, so the wallet is called only for an amount within the
        // limits: 10000 gets through, 0 and 10000.01 do not. A deposit the wallet refuses ends in
        // the same note.
        if (amount && !amount->isZero() && *amount <= kLargestDeposit && wallet.deposit(*playerId, *amount)) {
            note = QStringLiteral("<p>Deposited %1.</p>").arg(QString::fromStdString(amount->textWithCents()));
        } else {
            note = QStringLiteral("<p>Enter an amount above 0 and at most %1.</p>")
                       .arg(QString::fromStdString(kLargestDeposit.textWithCents()));
        }
    }
    // Read after the deposit, so the page shows the new balance.
    const auto player = wallet.player(*playerId);
    const QString balance = player ? QString::fromStdString(player->balance.textWithCents()) : QStringLiteral("-");
    // The hidden field carries the site session into the next POST, as this page does not use the
    // cookie. It comes from the request and is therefore escaped. arg() applies to the template
    // only, and the finished note is put in front of it.
    const QString body =
        note + QStringLiteral(
                   "<p>Balance: %1 %2</p><form method=\"post\">"
                   "<input type=\"hidden\" name=\"TRVSessionID\" value=\"%3\">"
                   "<p><label>Amount <input name=\"amount\"></label></p>"
                   "<p><button type=\"submit\">Deposit</button></p></form>")
                   .arg(QLatin1String(CasinoDocuments::kCurrencyCode), balance, siteSession.toHtmlEscaped());
    return HttpReply::html(page(QStringLiteral("Deposit"), body));
}

HttpReply SiteRoutes::index() const {
    return HttpReply::html(page(QStringLiteral("Roulette Studio"),
                                QStringLiteral("<p>Live European roulette.</p>"
                                               "<p><a href=\"/Contents/Register.aspx\">Open an account</a></p>")));
}

}  // namespace roulette::studio
