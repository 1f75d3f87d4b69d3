// SPDX-License-Identifier: GPL-3.0-or-later
// Times a command to the picture it leaves on the screen, as a user sees it: from the
// command's start the whole screen is grabbed and hashed as often as the X server allows, for
// the milliseconds given; the final picture is every one the last second showed (a caret
// blinks), and what is printed is the time from the start to the first grab from which the
// screen shows nothing else. Nothing else should draw on the server meanwhile.
//
//   screen_settle MILLISECONDS COMMAND [ARGUMENT...]

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Grab {
    Clock::duration at;
    std::size_t hash;
};

std::size_t hashOfScreen(QScreen &screen)
{
    const QImage image = screen.grabWindow(0).toImage();
    return qHashBits(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
}

} // namespace

int main(int argc, char **argv)
{
    // The command's arguments are its own: the application is given none to take for itself.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int applicationArgc = 1;
    QGuiApplication application(applicationArgc, argv);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: screen_settle MILLISECONDS COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const std::chrono::milliseconds length(arguments[1].toInt());
    QScreen &screen = *QGuiApplication::primaryScreen();
    // The first grabs are slower than the rest: the server's buffers are set up on the way.
    for (int i = 0; i < 5; ++i)
        hashOfScreen(screen);

    QProcess command;
    command.setProcessChannelMode(QProcess::ForwardedChannels);
    const Clock::time_point start = Clock::now();
    command.start(arguments[2], arguments.mid(3));
    std::vector<Grab> grabs;
    while (Clock::now() - start < length) {
        const std::size_t hash = hashOfScreen(screen);
        grabs.push_back({Clock::now() - start, hash});
    }
    std::set<std::size_t> finalPictures;
    for (auto grab = grabs.rbegin();
         grab != grabs.rend() && grab->at > length - std::chrono::seconds(1); ++grab)
        finalPictures.insert(grab->hash);
    std::size_t settled = grabs.size();
    while (settled > 0 && finalPictures.count(grabs[settled - 1].hash) > 0)
        --settled;
    if (settled == 0 || settled == grabs.size()) {
        std::fprintf(stderr, "screen_settle: the screen never changed, or never settled\n");
        return 1;
    }
    const auto grabTime = length / static_cast<long>(grabs.size());
    std::printf("%.1f ms (%zu grabs, one every %.2f ms)\n",
                std::chrono::duration<double, std::milli>(grabs[settled].at).count(), grabs.size(),
                std::chrono::duration<double, std::milli>(grabTime).count());
    // A program started afresh goes with the measurement.
    command.kill();
    command.waitForFinished();
    return 0;
}
