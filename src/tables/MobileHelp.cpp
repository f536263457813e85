/*
 * Loads the help document on first opening, converts it to rich text and keeps it for later
 * openings. The flags loading and loaded steer this: showHelp() starts a request only when both
 * are false, and helpArrived() or the error listener settles them. Unlike a window that reloads
 * each time, closing leaves a running request alone, so the help may arrive while hidden.
 */
#include "tables/MobileHelp.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "platform/Device.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "tables/HelpMarkup.h"
#include "tables/HelpText.h"
#include "tables/PanelArt.h"
#include "tables/ScrollPane.h"
#include "ui/Language.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

namespace {

constexpr double kPaneX = (MobileHelp::kWidth - MobileHelp::kPaneWidth) / 2;
constexpr double kPaneY = 62;
constexpr double kTextMargin = 10;
constexpr double kTitleSize = 20;

QString helpTitle() {
    return QString::fromStdString(Language::getInstance().getProperty("helptitle"));
}

}  // namespace

MobileHelp::MobileHelp(Platform& platform, QGraphicsItem* parent)
    : Clip(parent), device(platform.device), loader("help", platform.http, platform.scheduler) {
    addChild(QStringLiteral("bg"), new Clip);
    TextFormat titleFormat;
    titleFormat.bold = true;
    titleFormat.size = kTitleSize;
    titleFormat.color = 0xFFFFFF;
    titleTxt = addChild(QStringLiteral("titleTxt"), PanelArt::label(titleFormat));
    titleTxt->setPos(20, 18);
    helpContent = addChild(QStringLiteral("helpContent"), new ScrollPane(platform.frames, kPaneWidth, kPaneHeight));
    helpContent->setPos(kPaneX, kPaneY);
    // The text field takes a reference to the pane, so the pane has to exist first. Its width of
    // 440 - 2 * 10 = 420 leaves a margin of 10 on both sides.
    helpTxt = new HelpText(*helpContent, kPaneWidth - 2 * kTextMargin);
    helpTxt->setName(QStringLiteral("helpTxt"));
    helpTxt->setX(kTextMargin);
    helpContent->setContent(helpTxt);
    helpTxt->onLink = [this](const std::string& url) { device.openInBrowser(url); };
    closeBtn = addChild(QStringLiteral("closeBtn"), PanelArt::closeButton());
    closeBtn->setPos(kWidth - PanelArt::kCloseSize - 12, 12);
    closeBtn->onTap = [this](Clip&) { close(); };

    loader.addEventListener(
        events::kComplete, [this](const EventParams&) { helpArrived(); }, lifetime.token());
    // Without clearing the flag here, showHelp() would take the failed request for a running one
    // and never ask again.
    loader.addEventListener(
        events::kError, [this](const EventParams&) { loading = false; }, lifetime.token());
    setPos((GlobalConfig::STAGE_WIDTH - kWidth) / 2, (GlobalConfig::STAGE_HEIGHT - kHeight) / 2);
}

void MobileHelp::initialize() {
    PanelArt::windowBackground(*this, QStringLiteral("MHelpBG"), kWidth, kHeight);
}

std::string MobileHelp::address() const {
    // The folder after "help/" names the help's language: the one the player chose.
    std::string path = Config::MOBILE_HELP_PATH;
    // With a path "mobile/help/en/a.xml" and the language "de", folder is 6, from is 12 and to is
    // 14, so "en" is replaced and the result is "mobile/help/de/a.xml". A path without this
    // folder, or without a slash after the language, is used unchanged.
    constexpr std::string_view kHelpFolder = "/help/";
    const std::size_t folder = path.find(kHelpFolder);
    if (folder != std::string::npos && !GlobalConfig::LANGUAGE.empty()) {
        const std::size_t from = folder + kHelpFolder.size();
        const std::size_t to = path.find('/', from);
        if (to != std::string::npos)
            path.replace(from, to - from, GlobalConfig::LANGUAGE);
    }
    return GlobalConfig::SERVER_PATH + path;
}

void MobileHelp::showHelp() {
    setVisible(true);
    helpContent->takeGestures();
    if (loaded || loading) {
        return;
    }
    titleTxt->setText(helpTitle() + QStringLiteral(" (loading...)"));
    // Set before start(), so that an error reported during that call still leaves the flag false.
    loading = true;
    loader.removeAll();
    loader.add(address(), "help", RequestType::Xml);
    loader.start();
    Debug::log("HELP URL: " + address());
}

void MobileHelp::close() {
    setVisible(false);
}

void MobileHelp::helpArrived() {
    // A further complete event after the text has been shown changes nothing.
    if (loaded || !loader.loaded("help")) {
        return;
    }
    // Cleared before parsing, so a document that is not XML can be requested again at the next
    // opening.
    loading = false;
    pugi::xml_document document;
    if (!HelpMarkup::parse(document, loader.getText("help"))) {
        Debug::log("HELP: the help document is not XML");
        loader.removeAll();
        return;
    }
    titleTxt->setText(helpTitle());
    helpTxt->setRichText(HelpMarkup::toRichText(document, 14));
    helpContent->refreshPane();
    // Set last, once the text is in place; from then on showHelp() makes no more requests.
    loaded = true;
}

}  // namespace roulette
