/*
 * Builds the real-play login form and binds it to a TwoStageLogin. The fields feed submit(), which
 * passes their texts to the login flow, and the flow reports back through its `changed` callback.
 * follow() then copies the flow's visibility, error line and diagnostics into the form and calls
 * the form's own `changed`. The flow therefore owns the state, and the form only mirrors it.
 */
#include "login/MobileLoginForm.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "login/InputField.h"
#include "login/StartArt.h"
#include "platform/Platform.h"

#include <QPainterPath>

namespace roulette {

namespace {

constexpr double kFieldHeight = 64;
constexpr double kPadding = 30;
constexpr std::uint32_t kGold = 0xf3d77a;

}  // namespace

MobileLoginForm::MobileLoginForm(Platform& platform, QGraphicsItem* parent)
    : Clip(parent), flow(platform.http, platform.storage, {}) {
    const double inner = kWidth - 2 * kPadding;
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0, 0, kWidth, 560), 18, 18);
    addChild(QStringLiteral("bg"),
             new ShapeClip(panel, QBrush(QColor(0x06, 0x30, 0x18, 230)), QPen(QColor(0xd4, 0xaf, 0x37), 2)));
    double y = kPadding;
    auto* heading = addChild(QStringLiteral("titleTxt"), StartArt::label(QStringLiteral("LOGIN"), 36, kGold, kWidth));
    heading->setY(y);
    y += 70;
    // Adds a caption with its input below and moves the shared y down by 30 + 64 + 24 = 118, so
    // the next part starts clear of it. The two fields take y from 100 to 336, where the error
    // line goes.
    const auto field = [this, inner, &y](const QString& caption, const QString& name, bool masked) {
        auto* text = addChild(name + QStringLiteral("Label"), StartArt::label(caption, 20, kGold, 0));
        text->setPos(kPadding, y);
        auto* input = addChild(name, new InputField(inner, kFieldHeight, masked));
        input->setPos(kPadding, y + 30);
        y += 30 + kFieldHeight + 24;
        return input;
    };
    loginTxt = field(QStringLiteral("USERNAME"), QStringLiteral("loginTxt"), false);
    passwordTxt = field(QStringLiteral("PASSWORD"), QStringLiteral("passwordTxt"), true);
    errorTxt = addChild(QStringLiteral("errorTxt"), StartArt::label(QString(), 18, 0xff6f61, inner, false));
    errorTxt->setWordWrap(true);
    errorTxt->setMultiline(true);
    errorTxt->setPos(kPadding, y);
    y += 56;
    loginBtn = addChild(QStringLiteral("loginBtn"),
                        StartArt::button(QStringLiteral("LOGIN"), QStringLiteral("loginLbl"), inner, 72));
    loginBtn->setPos(kPadding, y);
    y += 72 + 16;
    registerBtn = addChild(QStringLiteral("registerBtn"),
                           StartArt::button(QStringLiteral("REGISTER"), QStringLiteral("registerLbl"), inner, 56));
    // y is 480 here, so the button ends at 536, inside the panel's 560. Hiding it moves nothing
    // else.
    registerBtn->setPos(kPadding, y);
    registerBtn->setVisible(false);
    dataTxt = addChild(QStringLiteral("dataTxt"), StartArt::label(QString(), 10, 0xffffff, 0, false));
    dataTxt->setVisible(false);

    loginBtn->onTap = [this](Clip&) { submit(); };
    registerBtn->onTap = [this](Clip&) { flow.requestRegistration(); };
    // Return in the name field only moves on to the password; Return there logs in.
    loginTxt->onSubmit = [this] { passwordTxt->setFocus(); };
    passwordTxt->onSubmit = [this] { submit(); };
    loginTxt->setText(QString::fromStdString(flow.storedUserName()));
    flow.changed = [this] { follow(); };
    // Takes over the flow's starting state. The form's own `changed` is still empty during
    // construction, so no owner is called yet.
    follow();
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

void MobileLoginForm::submit() {
    flow.login(loginTxt->text().toStdString(), passwordTxt->text().toStdString());
}

// Overwrites the form's visibility each time, so the form has to be shown or hidden through the
// flow; a direct setVisible() lasts only until the next change.
void MobileLoginForm::follow() {
    setVisible(flow.visible());
    errorTxt->setText(QString::fromStdString(flow.errorLine()));
    // Starts from the present format so that only the alignment changes and size and colour stay.
    TextFormat format = errorTxt->format();
    format.align = flow.errorCentred() ? TextAlign::Center : TextAlign::Left;
    errorTxt->setFormat(format);
    dataTxt->setText(QString::fromStdString(flow.diagnostics()));
    if (changed) {
        changed();
    }
}

}  // namespace roulette
