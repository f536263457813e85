/*
 * Drives the help window through a fake HTTP transport and checks how it loads, filters, shows and
 * scrolls an HTML help document. A test opens it with showHelp(), answers the request for kUrl,
 * then reads the HelpText inside the ScrollPane or touches it through the view. Once loaded, the
 * text is kept and later openings send no request; after a failed load the next opening asks
 * again. Link taps end in the fake device's list of opened addresses, which is where the tests
 * look for them.
 */
#include "tables/MobileHelp.h"

#include "display/TextField.h"
#include "tables/HelpText.h"
#include "tables/ScrollPane.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace roulette::test {
namespace {

// Matches the server path and help path set by the fixture, with the language part at "en".
constexpr const char* kUrl = "https://studio.test/player/games/help/en/roulette/mobile.xml";

// Puts one link in the first paragraph, where a small fixed offset from the top hits it, and 80
// plain paragraphs below it, enough to make the text taller than the pane so that it can scroll.
std::string longHelp() {
    std::string text = "<html><body><p><a href=\"https://casino.example/rules\">RULES</a></p>";
    for (int i = 0; i < 80; ++i) {
        text += "<p>Paragraph " + std::to_string(i) + " of the help text.</p>";
    }
    return text + "</body></html>";
}

class MobileHelpTest : public PanelFixture {
protected:
    MobileHelpTest() {
        GlobalConfig::SERVER_PATH = "https://studio.test";
        Config::MOBILE_HELP_PATH = "/player/games/help/en/roulette/mobile.xml";
        help = new MobileHelp(services);
        // The scene takes ownership, so the help pointer stays valid while the scene holds the
        // window.
        scene.addItem(help);
        help->setPos(144, 112);
        help->setVisible(false);
        help->initialize();
    }

    // A point inside the help text, `offset` from its top left, in scene coordinates.
    [[nodiscard]] QPointF onText(QPointF offset) const { return help->text().mapToScene(offset); }

    MobileHelp* help = nullptr;
};

TEST_F(MobileHelpTest, OpeningRequestsTheDocumentWithALoadingTitle) {
    help->showHelp();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->title().text(), "Help (loading...)");
    EXPECT_EQ(platform.http.requestCount(kUrl), 1u);
    EXPECT_DOUBLE_EQ(help->pane().boundingRect().width(), 440);
    EXPECT_DOUBLE_EQ(help->pane().boundingRect().height(), 718);
    EXPECT_EQ(help->child<ScrollPane>("helpContent"), &help->pane());
    EXPECT_EQ(help->child<HelpText>("helpContent.helpTxt"), &help->text());
    EXPECT_NE(help->child<Clip>("bg.MHelpBG"), nullptr);
    EXPECT_NE(help->child<TextField>("titleTxt"), nullptr);
    EXPECT_NE(help->child<Clip>("closeBtn"), nullptr);
}

// The help comes in the language chosen on the start screen, on either variant's path.
TEST_F(MobileHelpTest, HelpIsRequestedInTheLanguageChosen) {
    struct Case {
        const char* language;
        const char* path;
        const char* url;
    };
    // The chosen language replaces the "en" folder in the configured path and the file name stays,
    // so "it" turns help/en/ into help/it/. With "en" the address comes out unchanged.
    for (const Case& one : {Case{"it", "/player/games/help/en/roulette/mobile.xml",
                                 "https://studio.test/player/games/help/it/roulette/mobile.xml"},
                            Case{"de", "/player/games/help/en/roulette/mobile_android.xml",
                                 "https://studio.test/player/games/help/de/roulette/mobile_android.xml"},
                            Case{"en", "/player/games/help/en/roulette/mobile.xml", kUrl}}) {
        // These settings change after initialize(), so address() has to read them when it is
        // called.
        GlobalConfig::LANGUAGE = one.language;
        Config::MOBILE_HELP_PATH = one.path;
        EXPECT_EQ(help->address(), one.url) << one.language;
    }
}

TEST_F(MobileHelpTest, LoadedHelpIsShownAndNotRequestedAgain) {
    help->showHelp();
    answer(kUrl, "<html><body><p><b>EUROPEAN ROULETTE</b></p><p>Place your chips.</p></body></html>");
    EXPECT_TRUE(help->helpLoaded());
    EXPECT_EQ(help->title().text(), "Help");
    EXPECT_TRUE(help->text().plainText().contains("EUROPEAN ROULETTE"));
    tap(view, help->mapToScene(help->closeButton().bounds().center()));
    EXPECT_FALSE(help->isVisible());
    help->showHelp();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->title().text(), "Help");
    // Counts requests to any address, so a reload under a different one would show up as well.
    EXPECT_EQ(platform.http.requestCount(), 1u);
    EXPECT_TRUE(help->text().plainText().contains("Place your chips."));
}

TEST_F(MobileHelpTest, FailedHelpIsRequestedAgainAtTheNextOpening) {
    help->showHelp();
    // The loader repeats a failed request by itself; the loop answers those repeats with an error
    // until it gives up.
    for (int attempt = 0; attempt < DocumentLoader::kAttempts; ++attempt) {
        ASSERT_TRUE(platform.http.respond(kUrl, FakeHttpTransport::status(500)));
        runFor(1);
    }
    EXPECT_EQ(help->title().text(), "Help (loading...)");
    EXPECT_FALSE(help->helpLoaded());
    help->close();
    help->showHelp();
    // Three failed attempts plus the one sent by the new opening. The number is written out, so a
    // change to kAttempts has to be followed here.
    EXPECT_EQ(platform.http.requestCount(kUrl), 4u);
    answer(kUrl, "<help><p>Back again</p></help>");
    EXPECT_TRUE(help->helpLoaded());
}

TEST_F(MobileHelpTest, OpeningAgainWhileLoadingSendsNoSecondRequest) {
    help->showHelp();
    help->close();
    help->showHelp();
    // Closing does not cancel the pending help request, and the second opening waits for that one.
    EXPECT_EQ(platform.http.requestCount(kUrl), 1u);
}

TEST_F(MobileHelpTest, ScriptAndRemoteImageAreDropped) {
    help->showHelp();
    answer(kUrl,
           "<html><body><p>Before<script>document.write('injected')</script>"
           "<img src=\"https://tracker.example/pixel.png\"/>After</p></body></html>");
    // The script's content has to go along with its tags, otherwise its source would appear
    // between the two words.
    EXPECT_EQ(help->text().plainText(), "BeforeAfter");
    // Reads the markup held by the text item itself, because plain text alone would not show
    // whether an image reference is still in the document.
    const auto* item = dynamic_cast<QGraphicsTextItem*>(help->text().childItems().value(0));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->toHtml().contains("<img"));
    EXPECT_FALSE(item->toHtml().contains("tracker.example"));
}

// A hostile server's help nested 30,000 deep is shown, all of its text readable.
TEST_F(MobileHelpTest, HelpNestedFarDeeperThanAnyPageIsShown) {
    // Code that called itself once per level could run out of stack at this depth.
    constexpr int kLevels = 30000;
    std::string deep = "<help><p>Top";
    for (int level = 0; level < kLevels; ++level) {
        deep += level % 2 == 0 ? "<b>" : "<span>";
    }
    deep += "Innermost";
    // Closes from the innermost level outwards, so the tags pair up: level 29999 is odd, was
    // opened as a span and is closed first.
    for (int level = kLevels - 1; level >= 0; --level) {
        deep += level % 2 == 0 ? "</b>" : "</span>";
    }
    help->showHelp();
    answer(kUrl, deep + "Bottom</p></help>");
    EXPECT_TRUE(help->helpLoaded());
    // "Bottom" stands after the closing tags, so it shows that reading returned correctly to the
    // outer paragraph.
    EXPECT_EQ(help->text().plainText(), "TopInnermostBottom");
}

TEST_F(MobileHelpTest, LinkOpensOnlyOnATapAndOnlyForWebAddresses) {
    help->showHelp();
    answer(kUrl,
           "<help><p><a href=\"https://casino.example/rules\">RULES OF THE GAME</a></p>"
           "<p><a href=\"javascript:alert(1)\">SCRIPT LINK</a></p></help>");
    const QPointF link = onText(QPointF(30, 12));
    // Makes sure the point really lies on the link; a miss would make the checks before the
    // release pass for the wrong reason.
    ASSERT_EQ(help->text().linkAt(help->text().mapFromScene(link)), "https://casino.example/rules");
    EXPECT_TRUE(platform.device.openedUrls.empty());

    // Pressing alone opens nothing; the address opens when the finger is lifted on the link.
    press(view, link);
    EXPECT_TRUE(platform.device.openedUrls.empty());
    release(view, link);
    EXPECT_EQ(platform.device.openedUrls, std::vector<std::string>{"https://casino.example/rules"});

    // The script link is plain text: tapping it opens nothing.
    const double second = help->text().mapFromScene(link).y() + 22;
    tap(view, onText(QPointF(30, second)));
    EXPECT_EQ(platform.device.openedUrls.size(), 1u);
}

TEST_F(MobileHelpTest, TouchThePaneDidNotSeeNeverReusesAnOlderGesture) {
    help->showHelp();
    answer(kUrl, longHelp());
    const QPointF link = onText(QPointF(20, 12));
    // Leaves a completed link tap behind, the older gesture that the next touch must not pick up.
    tap(view, link);
    ASSERT_EQ(platform.device.openedUrls.size(), 1u);
    // With the pane no longer watching, a tap on plain text must not act on the last link tap.
    scene.removeEventFilter(&help->pane());
    // The one link is in the first paragraph, so a point 200 down is plain text.
    tap(view, onText(QPointF(20, 200)));
    EXPECT_EQ(platform.device.openedUrls.size(), 1u);
}

TEST_F(MobileHelpTest, DraggingFromALinkOpensNothingAndScrollsTheText) {
    help->showHelp();
    answer(kUrl, longHelp());
    ASSERT_GT(help->pane().maxScrollY(), 0);
    const QPointF link = onText(QPointF(20, 12));
    ASSERT_FALSE(help->text().linkAt(help->text().mapFromScene(link)).empty());
    press(view, link);
    drag(view, link - QPointF(0, 30));
    // Returns to the starting point, so press and release both lie on the link. Comparing just
    // those two points would take this for a tap; the movement in between has to count.
    drag(view, link);
    release(view, link);
    EXPECT_TRUE(platform.device.openedUrls.empty());
}

TEST_F(MobileHelpTest, DragScrollsAndAFlickCarriesOnUnderVirtualTime) {
    help->showHelp();
    answer(kUrl, longHelp());
    ScrollPane& pane = help->pane();
    const QPointF start = pane.mapToScene(QPointF(220, 600));
    press(view, start);
    // Moves 40 per step with runFor(16) in between, 200 in total, and lifts without a pause, so
    // the release still has speed to carry on with.
    for (int step = 1; step <= 5; ++step) {
        runFor(16);
        drag(view, start - QPointF(0, 40.0 * step));
    }
    EXPECT_NEAR(pane.scrollY(), 200, 0.5);
    release(view, start - QPointF(0, 200));
    EXPECT_TRUE(pane.flicking());
    runFor(2000);
    EXPECT_FALSE(pane.flicking());
    // The drag itself accounts for 200; a position beyond 260 proves that the flick added its own
    // distance.
    EXPECT_GT(pane.scrollY(), 260);
    EXPECT_LE(pane.scrollY(), pane.maxScrollY());

    // Dragging down past the top stops at the top.
    const QPointF top = pane.mapToScene(QPointF(220, 100));
    // One drag covers at most 600 and the flick may have gone further, so a second one makes sure
    // the top is reached.
    for (int gesture = 0; gesture < 2; ++gesture) {
        press(view, top);
        drag(view, top + QPointF(0, 600));
        runFor(500);
        release(view, top + QPointF(0, 600));
        runFor(2000);
    }
    EXPECT_DOUBLE_EQ(pane.scrollY(), 0);
}

TEST_F(MobileHelpTest, TextOutsideThePaneTakesNoTouches) {
    help->showHelp();
    answer(kUrl, longHelp());
    // The text runs far below the pane; what lies below the pane is cut away.
    const QPointF below = help->pane().mapToScene(QPointF(220, 730));
    // The pane is 718 high, so y = 730 lies 12 below its edge, where the long text would still
    // extend if it were not cut.
    press(view, below);
    drag(view, below - QPointF(0, 100));
    release(view, below - QPointF(0, 100));
    EXPECT_DOUBLE_EQ(help->pane().scrollY(), 0);
}

TEST_F(MobileHelpTest, TextIsCutToThePane) {
    help->showHelp();
    answer(kUrl, longHelp());
    // The picture has the size of the rendered scene area, so scene coordinates serve directly as
    // pixel coordinates below.
    QImage image(768, 1024, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the image is saved and read.
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
    }
    ASSERT_TRUE(image.save(QStringLiteral(ROULETTE_BINARY_DIR "/help-window.png")));
    const QRectF pane = help->pane().mapRectToScene(help->pane().boundingRect());
    // Counts light pixels from row top up to but not including bottom, leaving out two columns at
    // either side of the pane.
    auto whitePixels = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = static_cast<int>(pane.left()) + 2; x < static_cast<int>(pane.right()) - 2; ++x) {
                count += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
            }
        }
        return count;
    };
    // Proves that text was drawn at all; without this the zero expected below would also hold for
    // an empty picture.
    EXPECT_GT(whitePixels(static_cast<int>(pane.top()), static_cast<int>(pane.bottom())), 1000);
    // Between the pane's bottom and the window's edge the text, which runs on, is not drawn.
    EXPECT_EQ(whitePixels(static_cast<int>(pane.bottom()) + 1, static_cast<int>(help->y() + MobileHelp::kHeight - 5)),
              0);
}

}  // namespace
}  // namespace roulette::test
