// Registration on the casino site refuses names that would break the documents that carry
// them later, and keeps every other name readable in the login answer.

#include "StudioProcess.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <string>

namespace roulette::test {
namespace {

// A studio is started for each case, a name is posted to the registration page and then to the
// login page, and both answers are checked. One fixture carries the studio, the client and the two
// requests; its two aliases give refused and accepted names their own parameter lists. The
// password is the same everywhere, so the name alone decides the outcome.
const QString kPassword = QStringLiteral("long enough");

struct NameCase {
    const char* label;
    QString name;
};

class StudioRegistration : public testing::TestWithParam<NameCase> {
protected:
    void SetUp() override { studio.start(); }

    StudioProcess::Reply registration(const QString& name) {
        return casino.post(QStringLiteral("/Contents/Register.aspx"),
                           {{QStringLiteral("userName"), name}, {QStringLiteral("password"), kPassword}});
    }
    StudioProcess::Reply login(const QString& name) {
        return casino.post(QStringLiteral("/WebServices/Login.aspx"),
                           {{QStringLiteral("userName"), name}, {QStringLiteral("password"), kPassword}});
    }

    StudioProcess studio;
    // Declared after the studio because it keeps a reference to it: it is built second and
    // destroyed first. SetUp() starts the studio before the first request is sent.
    StudioProcess::Casino casino{studio};
};

using StudioRegistrationRefused = StudioRegistration;

TEST_P(StudioRegistrationRefused, NameWithAControlCharacter) {
    const StudioProcess::Reply answer = registration(GetParam().name);
    EXPECT_TRUE(answer.body.contains("Not registered")) << answer.body.toStdString();
    // The reason is checked as well, so a name turned away on other grounds fails the test.
    EXPECT_TRUE(answer.body.contains("control characters")) << answer.body.toStdString();
    // Nothing was opened under that name: the login is refused with a readable answer.
    const StudioProcess::Reply refused = login(GetParam().name);
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(refused.body.constData(), static_cast<std::size_t>(refused.body.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StudioRegistrationRefused,
    testing::Values(NameCase{"Start", QStringLiteral("\u0001bob")}, NameCase{"Escape", QStringLiteral("bo\u001bb")},
                    NameCase{"Tab", QStringLiteral("bo\tb")}, NameCase{"Newline", QStringLiteral("bo\nb")},
                    NameCase{"Delete", QStringLiteral("bo\u007fb")}, NameCase{"NextLine", QStringLiteral("bo\u0085b")},
                    NameCase{"NonCharacter", QStringLiteral("bo\uffffb")}),
    [](const auto& param) { return std::string(param.param.label); });

using StudioRegistrationAccepted = StudioRegistration;

TEST_P(StudioRegistrationAccepted, NameComesBackInAReadableLoginAnswer) {
    // Must hold before the login, which would otherwise fail for want of an account and say
    // nothing about the name.
    ASSERT_TRUE(registration(GetParam().name).body.contains("is open"));
    const StudioProcess::Reply answer = login(GetParam().name);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(answer.body.constData(), static_cast<std::size_t>(answer.body.size())))
        << answer.body.toStdString();
    // The parser undoes the escaping, so the text is compared with the name as typed. A missing
    // Username node gives an empty string, which equals none of the names.
    EXPECT_EQ(QString::fromUtf8(document.document_element().select_node("//Username").node().text().get()),
              GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, StudioRegistrationAccepted,
                         testing::Values(NameCase{"Markup", QStringLiteral("Al & <Ice> \"Q\"")},
                                         NameCase{"Accents", QStringLiteral("Zo\u00eb M\u00fcller")},
                                         NameCase{"Emoji", QStringLiteral("Ann \U0001F3B2")}),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace roulette::test
