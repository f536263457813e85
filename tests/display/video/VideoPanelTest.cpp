/*
 * Checks the picture, clicks, tooltip and loader of the video as they come out on a real
 * QGraphicsScene. The fixture moves the manager from the base's pointer into the scene, so the
 * tests reach it through owned. Picture tests hand over a frame and compare pixels of the drawn
 * scene; pointer tests send mouse events to the view at scene points. Clicks count only after the
 * fake stream has reported a full buffer, so most pointer tests bring the video that far first.
 */
#include "VideoFixture.h"

#include "display/PointerRouter.h"
#include "display/StageTestSupport.h"
#include "display/base/PointerEvents.h"
#include "media/VideoLoader.h"
#include "media/VideoPicture.h"
#include "ui/ToolTip.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <cstring>

namespace roulette::test {
namespace {

// A picture of `width` × `height` pixels of one colour (0xAARRGGBB), rows padded to `stride`.
VideoFrame frameOf(int width, int height, int stride, std::uint32_t colour) {
    // The padding at the end of each row stays zero, so code that ignored the stride would show
    // wrong colours.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Copied in the machine's byte order, which is how Qt's 32-bit formats hold
            // 0xAARRGGBB, and without any demand on alignment.
            std::memcpy(bytes.data() + y * stride + x * 4, &colour, 4);
        }
    }
    return VideoFrame{width, height, stride, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)),
                      std::chrono::milliseconds(0)};
}

// The manager on a 768 × 1024 stage that takes real mouse events, its picture in a frame of
// 400 × 300 at (100, 50), and a tooltip beside it.
class VideoPanel : public VideoFixture {
protected:
    VideoPanel() {
        Clip::setSceneFrameTicker(scene, &platform.frames);
        showAtDesignScale(view);
        PointerRouter::attach(scene);
        // The scene becomes the owner in the next step, so the base's pointer must give the
        // manager up or it would be deleted twice. From here on video is null: start(),
        // startPlaying() and startAvailable() of the base use it and must not be called in these
        // tests.
        owned = video.release();
        scene.addItem(owned);
        owned->setMouseChildren(false);
        owned->setVideoFrame(100, 50, 400, 300);
        tip = new ToolTip(platform.frames);
        scene.addItem(tip);
        owned->useToolTip(tip);
    }
    // Deletes the manager and the tooltip while the view and the platform they work with still
    // exist; the base destructor then finds nothing left to delete.
    ~VideoPanel() override { scene.clear(); }

    // Shows the stage as it is drawn now.
    [[nodiscard]] QImage render() {
        // What the scene does not draw stays black, so a black pixel means that nothing was shown
        // there.
        QImage image(768, 1024, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
        return image;
    }

    // Brings the video to where it takes clicks. Both deliver() calls are needed: the first lets
    // the manager attach its stream, without which stream() throws, and the second hands on the
    // full buffer that enables the mouse.
    void clickable() {
        owned->tooltip(true);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(kVideoSettings));
        owned->videoSettings(document);
        connection().acceptConnect();
        deliver();
        stream().raiseStatus(net_status::kBufferFull);
        deliver();
    }

    QGraphicsScene scene;
    QGraphicsView view{&scene};
    VideoManager* owned = nullptr;
    ToolTip* tip = nullptr;
};

TEST_F(VideoPanel, AFrameIsShownScaledIntoTheVideoFrameFromTheDecodersOwnPixels) {
    // Four pixels take 16 bytes and the stride is 20, so each row carries 4 bytes of padding.
    const VideoFrame red = frameOf(4, 3, 20, 0xffff0000);
    owned->video()->showFrame(red);
    // The same address, not just equal pixels: the picture is shown without copying it.
    EXPECT_EQ(owned->video()->picture().constBits(), red.pixels->data());
    const QImage shown = render();
    // The picture fills x 100 to 500 and y 50 to 350. The points lie two units inside its corners,
    // then two units outside.
    EXPECT_EQ(shown.pixelColor(102, 52), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(498, 52), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(102, 348), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(98, 52), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(502, 352), QColor(Qt::black));
    owned->video()->clear();
    EXPECT_EQ(render().pixelColor(300, 200), QColor(Qt::black));
}

TEST_F(VideoPanel, AFrameFromTheStreamReachesThePictureAndOneTooSmallForItsSizeIsIgnored) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kVideoSettings));
    owned->videoSettings(document);
    connection().acceptConnect();
    deliver();
    stream().sendFrame(frameOf(2, 2, 8, 0xff00ff00));
    deliver();
    EXPECT_EQ(render().pixelColor(150, 100), QColor(Qt::green));
    VideoFrame broken = frameOf(2, 2, 8, 0xff0000ff);
    // Two rows of 8 bytes are 16 bytes, but three rows need 24. Showing this frame would read past
    // the buffer, so the green one must stay.
    broken.height = 3;
    stream().sendFrame(broken);
    deliver();
    EXPECT_EQ(render().pixelColor(150, 100), QColor(Qt::green));
    owned->stopVideo();
    EXPECT_TRUE(owned->video()->picture().isNull());
}

TEST_F(VideoPanel, ClicksCountOnlyFromAFullBufferAndASecondQuickClickIsADoubleClick) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kVideoSettings));
    owned->videoSettings(document);
    tap(view, QPointF(300, 200));
    EXPECT_TRUE(sent.empty());
    connection().acceptConnect();
    deliver();
    stream().raiseStatus(net_status::kBufferFull);
    deliver();
    tap(view, QPointF(300, 200));
    // A second tap 400 ms after the first still makes a double click, reported without another
    // VideoClick. The third tap, 401 ms later, is a plain click again.
    runFor(400);
    tap(view, QPointF(300, 200));
    runFor(401);
    tap(view, QPointF(300, 200));
    EXPECT_EQ(sent, (std::vector<std::string>{"VideoClick", "VideoDoubleClick", "VideoClick"}));
    EXPECT_TRUE(owned->videoClicked());
    // A switch turns clicks off until the buffer is full again.
    owned->switchStream("down");
    tap(view, QPointF(300, 200));
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(VideoPanel, TheTooltipOverThePictureTellsWhatAClickWillDo) {
    clickable();
    press(view, QPointF(300, 200));
    runFor(600);
    EXPECT_EQ(tip->text(), QStringLiteral("CLICK TO ZOOM-IN VIDEO"));
    // This release completes a click on the video, which is why the next hold offers to zoom out.
    release(view, QPointF(300, 200));
    EXPECT_FALSE(tip->lastTarget());
    press(view, QPointF(300, 200));
    runFor(600);
    EXPECT_EQ(tip->text(), QStringLiteral("CLICK TO ZOOM-OUT VIDEO"));
}

TEST_F(VideoPanel, TheLoaderTurnsWhileConnectingAndStopsWhenHidden) {
    auto* loader = owned->child<VideoLoader>(QStringLiteral("videoLoaderMC"));
    EXPECT_FALSE(loader->isVisible());
    clickable();
    EXPECT_TRUE(loader->isVisible());
    Clip* ring = loader->child<Clip>(QStringLiteral("ring"));
    const double before = ring->rotation();
    // Clips take their frames from the platform's ticker, so passing virtual time is enough to
    // turn the ring.
    runFor(200);
    EXPECT_NE(ring->rotation(), before);
    owned->stopVideo();
    EXPECT_FALSE(loader->isVisible());
    EXPECT_FALSE(loader->isPlaying());
}

TEST_F(VideoPanel, NoTooltipWhenTheShellTurnsItOff) {
    clickable();
    // Has to follow clickable(), which turns the tooltip on.
    owned->tooltip(false);
    press(view, QPointF(300, 200));
    runFor(600);
    EXPECT_FALSE(tip->lastTarget());
}

}  // namespace
}  // namespace roulette::test
