/*
 * Keeps one complete help page per language as a constant string and returns a copy of the page
 * whose code is asked for. Nothing is loaded, filled in or cached, so the answer depends on the
 * code alone. The three pages run in parallel, with the same seven paragraphs in the same order
 * and the same odds, so a changed rule or payout has to be carried into all of them.
 */
#include "web/HelpDocuments.h"

namespace roulette::studio {
namespace {

// The compiler joins the pieces into one string without adding anything between them, so a piece
// that breaks off inside a sentence must end with a blank. Every tag is closed, line breaks
// included, which keeps the page well-formed for a strict XML reader too. The odds leave out the
// returned stake: 2 units on a straight win 2 x 35 = 70, and with the stake 72 come back.
const char* const kEnglish =
    "<html><body>"
    "<p><b>EUROPEAN ROULETTE</b></p>"
    "<p>A croupier spins a real wheel with the numbers 0 to 36. Place your chips while betting is open; "
    "when the countdown ends your bets are sent to the table and the status panel shows whether they "
    "were accepted.</p>"
    "<p><b>PLACING BETS</b><br/>Choose a chip value, then tap a spot on the table. Each tap adds one chip. "
    "<u>UNDO</u> removes the last chip, <u>REPEAT</u> places the bets of the last game again and "
    "<u>DOUBLE</u> doubles every bet on the table. Shake the device to clear the table.</p>"
    "<p><b>PAYOUTS</b> (winnings for every unit staked, as the limits panel gives them; a winning "
    "bet's stake is returned with them)<br/>"
    "Straight 35 to 1<br/>Split 17 to 1<br/>Street 11 to 1<br/>Corner 8 to 1<br/>Six number 5 to 1<br/>"
    "Column 2 to 1<br/>Dozen 2 to 1<br/>Red 1 to 1<br/>Black 1 to 1<br/>Even 1 to 1<br/>Odd 1 to 1<br/>"
    "High 1 to 1<br/>Low 1 to 1</p>"
    "<p><b>LIMITS</b><br/>Every bet type has a minimum and a maximum stake, and the table has a maximum "
    "for your total bet; open the limits panel to see them. A bet below its minimum is not sent.</p>"
    "<p><b>RACETRACK</b><br/>The racetrack places chips on a number and its neighbours on the wheel, or "
    "on the sectors Tier, Orphelins and Voisins du Zero.</p>"
    "<p><b>CANCELLED GAMES</b><br/>If a game is cancelled, every bet of that game is returned.</p>"
    "</body></html>";

// Passe and Manque carry their number ranges because the names alone do not say which half is
// high. The accented letters are stored as the bytes the compiler writes, and the page names no
// charset, so the source must stay UTF-8 and the reply has to announce that encoding.
const char* const kItalian =
    "<html><body>"
    "<p><b>ROULETTE EUROPEA</b></p>"
    "<p>Un croupier fa girare una vera ruota con i numeri da 0 a 36. Punta le tue fiches finché le puntate "
    "sono aperte; alla fine del conto alla rovescia le puntate vanno al tavolo e il pannello di stato "
    "mostra se sono state accettate.</p>"
    "<p><b>COME PUNTARE</b><br/>Scegli il valore di una fiche, poi tocca una casella del tavolo. Ogni tocco "
    "aggiunge una fiche. <u>ANNULLA</u> toglie l'ultima fiche, <u>RIPETI</u> ripete le puntate dell'ultima "
    "partita e <u>DOPPIO</u> raddoppia ogni puntata sul tavolo. Scuoti il dispositivo per sgombrare il "
    "tavolo.</p>"
    "<p><b>PAGAMENTI</b> (vincita per ogni unità puntata, come li dà il pannello dei limiti; la puntata "
    "vincente ti viene restituita con essa)<br/>"
    "Pieno 35 a 1<br/>Cavallo 17 a 1<br/>Terzina 11 a 1<br/>Carré 8 a 1<br/>Sestina 5 a 1<br/>"
    "Colonna 2 a 1<br/>Dozzina 2 a 1<br/>Rosso 1 a 1<br/>Nero 1 a 1<br/>Pari 1 a 1<br/>Dispari 1 a 1<br/>"
    "Passe 1 a 1 (19-36)<br/>Manque 1 a 1 (1-18)</p>"
    "<p><b>LIMITI</b><br/>Ogni tipo di puntata ha una puntata minima e una massima, e il tavolo ha un "
    "massimo per la tua puntata totale; aprili nel pannello dei limiti. Una puntata sotto il minimo non "
    "viene inviata.</p>"
    "<p><b>RACETRACK</b><br/>Il racetrack punta fiches su un numero e sui suoi vicini sulla ruota, o sui "
    "settori Tier, Orphelins e Voisins du Zero.</p>"
    "<p><b>PARTITE ANNULLATE</b><br/>Se una partita viene annullata, ogni sua puntata ti viene "
    "restituita.</p>"
    "</body></html>";

// Here too the ranges stand beside Passe and Manque. The odds must stay equal to the other pages
// under their German names: Transversale is the street, so 1 unit wins 11 and 12 come back.
const char* const kGerman =
    "<html><body>"
    "<p><b>EUROPÄISCHES ROULETTE</b></p>"
    "<p>Ein Croupier dreht einen echten Kessel mit den Zahlen 0 bis 36. Setzen Sie Ihre Chips, solange "
    "die Einsätze offen sind; am Ende des Countdowns gehen Ihre Einsätze an den Tisch, und die "
    "Statusanzeige zeigt, ob sie angenommen wurden.</p>"
    "<p><b>SETZEN</b><br/>Wählen Sie einen Chipwert und tippen Sie dann auf ein Feld des Tisches. Jedes "
    "Tippen legt einen Chip. <u>ZURÜCK</u> nimmt den letzten Chip weg, <u>NOCHMAL</u> setzt die "
    "Einsätze des letzten Spiels erneut und <u>DOPPELN</u> verdoppelt jeden Einsatz auf dem Tisch. "
    "Schütteln Sie das Gerät, um den Tisch zu räumen.</p>"
    "<p><b>AUSZAHLUNGEN</b> (Gewinn je gesetzter Einheit, wie die Limit-Tabelle sie angibt; der Einsatz "
    "einer gewinnenden Wette kommt dazu zurück)<br/>"
    "Plein 35 zu 1<br/>Cheval 17 zu 1<br/>Transversale 11 zu 1<br/>Carré 8 zu 1<br/>"
    "Sechs Zahlen 5 zu 1<br/>Kolonne 2 zu 1<br/>Dutzend 2 zu 1<br/>Rot 1 zu 1<br/>Schwarz 1 zu 1<br/>"
    "Pair 1 zu 1<br/>Impair 1 zu 1<br/>Passe 1 zu 1 (19-36)<br/>Manque 1 zu 1 (1-18)</p>"
    "<p><b>LIMITS</b><br/>Jede Wettart hat einen Mindest- und einen Höchsteinsatz, und der Tisch hat ein "
    "Maximum für Ihren Gesamteinsatz; die Limit-Tabelle zeigt sie. Ein Einsatz unter seinem Minimum wird "
    "nicht gesendet.</p>"
    "<p><b>RACETRACK</b><br/>Der Racetrack setzt Chips auf eine Zahl und ihre Nachbarn im Kessel oder auf "
    "die Sektoren Tier, Orphelins und Voisins du Zero.</p>"
    "<p><b>ABGEBROCHENE SPIELE</b><br/>Wird ein Spiel abgebrochen, erhalten Sie jeden Einsatz dieses "
    "Spiels zurück.</p>"
    "</body></html>";

}  // namespace

// The comparison is exact and case-sensitive: "de" finds the German page, while "DE" or "de-AT"
// finds none. The returned array holds its own copy of the text, so the caller may change or keep
// it.
QByteArray HelpDocuments::of(const QString& code) {
    if (code == QLatin1String("en"))
        return QByteArray(kEnglish);
    if (code == QLatin1String("it"))
        return QByteArray(kItalian);
    if (code == QLatin1String("de"))
        return QByteArray(kGerman);
    // There is no fallback to English, so the caller must test for an empty result. A further
    // language needs both a text above and a branch here.
    return {};
}

}  // namespace roulette::studio
