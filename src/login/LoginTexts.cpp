/*
 * Looks up the login form's built-in words by key and language. The texts sit in one constant
 * table with a row for each key and a column for each language, and `LoginTexts::of` searches it
 * row by row, then picks the column. Nothing is allocated or loaded, so the lookup works before
 * any language document has arrived.
 */
#include "login/LoginTexts.h"

#include <algorithm>
#include <array>

namespace roulette {
namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// a view handed out by `of` never dangles.
struct Entry {
    std::string_view key;
    std::string_view en;
    std::string_view it;
    std::string_view de;
};

// The count must match the rows. A row too many does not compile, but a count too high leaves an
// empty row at the end, whose empty key would then match a lookup of the empty key. The texts hold
// characters outside ASCII and are read as UTF-8 by the form.
constexpr std::array<Entry, 16> kEntries = {{
    {"logintitle", "LOGIN", "ACCESSO", "ANMELDUNG"},
    {"loginusername", "USERNAME", "NOME UTENTE", "BENUTZERNAME"},
    {"loginpassword", "PASSWORD", "PASSWORD", "PASSWORT"},
    {"loginbutton", "LOGIN", "LOGIN", "LOGIN"},
    {"loginregister", "REGISTER", "REGISTRATI", "REGISTRIEREN"},
    {"loginshowpassword", "SHOW", "MOSTRA", "ZEIGEN"},
    {"loginhidepassword", "HIDE", "NASCONDI", "VERBERGEN"},
    {"loginmissingdetails", "Please enter a valid username and password.",
     "Inserisci un nome utente e una password validi.",
     "Bitte geben Sie einen gültigen Benutzernamen und ein Passwort ein."},
    {"loginwrongpassword", "The user name or the password is not right. Check both and tap LOGIN again.",
     "Il nome utente o la password non sono corretti. Controllali e tocca di nuovo LOGIN.",
     "Benutzername oder Passwort stimmen nicht. Prüfen Sie beides und tippen Sie erneut auf LOGIN."},
    {"loginnotinyourcountry", "Real play is not available in your country.",
     "Il gioco con denaro reale non è disponibile nel tuo paese.", "Echtgeldspiel ist in Ihrem Land nicht verfügbar."},
    {"loginenterdetails", "Enter your user name and your password, then tap LOGIN.",
     "Inserisci nome utente e password, poi tocca LOGIN.",
     "Geben Sie Benutzername und Passwort ein und tippen Sie dann auf LOGIN."},
    {"loginaccountdisabled", "Your account is disabled. Please contact Customer Support.",
     "Il tuo conto è disattivato. Contatta l'Assistenza Clienti.",
     "Ihr Konto ist gesperrt. Bitte wenden Sie sich an den Kundendienst."},
    {"loginrefused",
     "The casino did not accept the login. Tap LOGIN to try again; if it keeps failing, contact Customer Support.",
     "Il casinò non ha accettato l'accesso. Tocca LOGIN per riprovare; se continua, contatta l'Assistenza Clienti.",
     "Das Casino hat die Anmeldung nicht angenommen. Tippen Sie auf LOGIN, um es erneut zu versuchen; wenn es "
     "weiter scheitert, wenden Sie sich an den Kundendienst."},
    {"loginnogamesession", "Your login was accepted, but the game could not be opened. Tap LOGIN to try again.",
     "L'accesso è riuscito, ma non è stato possibile aprire il gioco. Tocca LOGIN per riprovare.",
     "Die Anmeldung wurde angenommen, aber das Spiel konnte nicht geöffnet werden. Tippen Sie auf LOGIN, um es "
     "erneut zu versuchen."},
    {"loginunreachable", "The casino cannot be reached. Check your connection and tap LOGIN again.",
     "Il casinò non è raggiungibile. Controlla la connessione e tocca di nuovo LOGIN.",
     "Das Casino ist nicht erreichbar. Prüfen Sie Ihre Verbindung und tippen Sie erneut auf LOGIN."},
    {"loginsecurity",
     "The casino's identity could not be verified, so your details were not sent. Please try again later.",
     "Non è stato possibile verificare l'identità del casinò, quindi i tuoi dati non sono stati inviati. Riprova "
     "più tardi.",
     "Die Identität des Casinos konnte nicht geprüft werden, daher wurden Ihre Daten nicht gesendet. Bitte "
     "versuchen Sie es später erneut."},
}};

}  // namespace

// Finds the row first and the language second, so an unknown key gives the empty text whatever the
// code. For example, `of("de", "loginshowpassword")` gives "ZEIGEN", and `of("fr",
// "loginshowpassword")` gives "SHOW".
std::string_view LoginTexts::of(std::string_view code, std::string_view key) {
    const auto found =
        std::find_if(kEntries.begin(), kEntries.end(), [key](const Entry& entry) { return entry.key == key; });
    // Must come before the columns are read, since the end iterator points at no row.
    if (found == kEntries.end())
        return {};
    if (code == "it")
        return found->it;
    if (code == "de")
        return found->de;
    // English needs no test of its own: "en", the empty code and codes without a column all end
    // here.
    return found->en;
}

}  // namespace roulette
