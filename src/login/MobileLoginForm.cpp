/*
 * Lays out the login panel from top to bottom and ties its fields and buttons to a
 * `TwoStageLogin`, which does the actual login. Input goes one way, from a tap or a submitted
 * field through `submit` into the flow. State comes back the other way: the flow calls `follow`,
 * which copies its visibility, error line and diagnostics into the display and then tells the
 * owner through `changed`. The form therefore keeps no login state of its own, and its visibility
 * is to be changed through the flow.
 */
#include "login/MobileLoginForm.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "login/InputField.h"
#include "login/LoginRefusal.h"
#include "login/StartArt.h"
#include "platform/Platform.h"

#include <QPainterPath>

namespace roulette {

namespace {

// Sized to lie whole between the title and the bottom buttons of the phone's start screen too.
constexpr double kFieldHeight = 60;
// The heights below add up to the panel: heading at 24, fields from 76 and 178, error line at 280,
// login button at 358, register button at 434. The last one ends at 486, which leaves 20 of
// `kHeight` (506) below it, so a larger value here needs a taller panel.
constexpr double kPadding = 24;
constexpr double kHeadingRoom = 52;
constexpr double kLabelRoom = 28;
constexpr double kFieldGap = 14;
constexpr double kLoginHeight = 64;
constexpr double kRegisterHeight = 52;
constexpr double kButtonGap = 12;
constexpr std::uint32_t kGold = 0xf3d77a;
// The show/hide toggle at the right end of the password field, inside its box.
constexpr double kRevealWidth = 110;
constexpr double kRevealInset = 6;
// Three lines of the error line: what happened, what to do, and the reference.
constexpr double kErrorRoom = 78;

// Looks the key up anew on each call, so the result follows a change of language.
QString words(const char* key) {
    return QString::fromStdString(LoginRefusal::text(key));
}

}  // namespace

// Builds the parts before it connects them, because `showWords` and `follow` at the end use the
// finished children.
MobileLoginForm::MobileLoginForm(Platform& platform, QGraphicsItem* parent)
    : Clip(parent), flow(platform.http, platform.storage, {}) {
    const double inner = kWidth - 2 * kPadding;
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 18, 18);
    addChild(QStringLiteral("bg"),
             new ShapeClip(panel, QBrush(QColor(0x06, 0x30, 0x18, 230)), QPen(QColor(0xd4, 0xaf, 0x37), 2)));
    double y = kPadding;
    auto* heading = addChild(QStringLiteral("titleTxt"), StartArt::label(words("logintitle"), 36, kGold, kWidth));
    heading->setY(y);
    y += kHeadingRoom;
    // Adds a label with its field below and moves `y`, held by reference, past both: 28 + 60 + 14
    // = 102 for a field. The label is named after the field plus "Label", the name `showWords`
    // looks for.
    const auto field = [this, inner, &y](const char* key, const QString& name, bool masked) {
        auto* text = addChild(name + QStringLiteral("Label"), StartArt::label(words(key), 20, kGold, 0));
        text->setPos(kPadding, y);
        auto* input = addChild(name, new InputField(inner, kFieldHeight, masked));
        input->setPos(kPadding, y + kLabelRoom);
        y += kLabelRoom + kFieldHeight + kFieldGap;
        return input;
    };
    loginTxt = field("loginusername", QStringLiteral("loginTxt"), false);
    passwordTxt = field("loginpassword", QStringLiteral("passwordTxt"), true);
    revealBtn =
        addChild(QStringLiteral("revealBtn"), StartArt::button(words("loginshowpassword"), QStringLiteral("revealLbl"),
                                                               kRevealWidth, kFieldHeight - 2 * kRevealInset));
    // With an inner width of 392 the toggle starts at 24 + 392 - 110 - 6 = 300 and ends at 410, 6
    // short of the field's right edge at 416.
    revealBtn->setPos(passwordTxt->x() + inner - kRevealWidth - kRevealInset, passwordTxt->y() + kRevealInset);
    // Keeps 116 at the right end of the field for the toggle and its inset, so that the password
    // does not run under it.
    passwordTxt->reserveRight(kRevealWidth + kRevealInset);
    errorTxt = addChild(QStringLiteral("errorTxt"), StartArt::label(QString(), 18, 0xff6f61, inner, false));
    errorTxt->setWordWrap(true);
    errorTxt->setMultiline(true);
    errorTxt->setPos(kPadding, y);
    y += kErrorRoom;
    loginBtn = addChild(QStringLiteral("loginBtn"),
                        StartArt::button(words("loginbutton"), QStringLiteral("loginLbl"), inner, kLoginHeight));
    loginBtn->setPos(kPadding, y);
    y += kLoginHeight + kButtonGap;
    registerBtn =
        addChild(QStringLiteral("registerBtn"),
                 StartArt::button(words("loginregister"), QStringLiteral("registerLbl"), inner, kRegisterHeight));
    registerBtn->setPos(kPadding, y);
    // The button's room at the bottom of the panel stays empty while it is hidden; nothing moves
    // up.
    registerBtn->setVisible(false);
    dataTxt = addChild(QStringLiteral("dataTxt"), StartArt::label(QString(), 10, 0xffffff, 0, false));
    dataTxt->setVisible(false);

    loginBtn->onTap = [this](Clip&) { submit(); };
    revealBtn->onTap = [this](Clip&) { showPassword(!passwordTxt->revealed()); };
    registerBtn->onTap = [this](Clip&) { flow.requestRegistration(); };
    loginTxt->onSubmit = [this] { passwordTxt->setFocus(); };
    passwordTxt->onSubmit = [this] { submit(); };
    loginTxt->setText(QString::fromStdString(flow.storedUserName()));
    // Set only now, as `follow` writes to the error and diagnostic texts. The direct call below
    // takes over the flow's initial state; the owner's `changed` is still empty then and is
    // skipped.
    flow.changed = [this] { follow(); };
    showWords();
    follow();
}

// Finds the texts by the names given in the constructor, so a child renamed there must be renamed
// here too.
void MobileLoginForm::showWords() {
    const auto write = [](const Clip* owner, const char* name, const char* key) {
        owner->child<TextField>(QString::fromLatin1(name))->setText(words(key));
    };
    write(this, "titleTxt", "logintitle");
    write(this, "loginTxtLabel", "loginusername");
    write(this, "passwordTxtLabel", "loginpassword");
    write(loginBtn, "loginLbl", "loginbutton");
    write(registerBtn, "registerLbl", "loginregister");
    // The toggle's word depends on the field's state, so it is rewritten through `showPassword`
    // with that state unchanged.
    showPassword(passwordTxt->revealed());
}

void MobileLoginForm::showRegisterButton(bool on) {
    registerBtn->setVisible(on);
}

void MobileLoginForm::setFields(const QString& userName, const QString& password) {
    loginTxt->setText(userName);
    passwordTxt->setText(password);
}

void MobileLoginForm::focusUserName() {
    loginTxt->setFocus(Qt::OtherFocusReason);
}

// Changes the field and the toggle's word together; the word names what the next tap will do.
void MobileLoginForm::showPassword(bool on) {
    passwordTxt->setRevealed(on);
    revealBtn->child<TextField>(QStringLiteral("revealLbl"))
        ->setText(QString::fromStdString(LoginRefusal::text(on ? "loginhidepassword" : "loginshowpassword")));
}

void MobileLoginForm::submit() {
    // Once sent, the password is dots again: the form that comes back never shows it.
    showPassword(false);
    flow.login(loginTxt->text().toStdString(), passwordTxt->text().toStdString());
}

void MobileLoginForm::follow() {
    setVisible(flow.visible());
    errorTxt->setText(QString::fromStdString(flow.errorLine()));
    // The alignment is part of the text's format, so the format is read, changed in that one point
    // and written back, which keeps the font and colour.
    TextFormat format = errorTxt->format();
    format.align = flow.errorCentred() ? TextAlign::Center : TextAlign::Left;
    errorTxt->setFormat(format);
    dataTxt->setText(QString::fromStdString(flow.diagnostics()));
    // Comes last, so the owner sees the new state. The test is needed because calling an empty
    // `std::function` throws.
    if (changed) {
        changed();
    }
}

}  // namespace roulette
