// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into a benchmark build of a program: the end of the first paint of any window prints
// the steady clock's time in nanoseconds on standard output and ends the process at once.
// It installs itself when the application object is made.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tagwright {

namespace {

// Prints the time and ends the process.
[[noreturn]] void endWithTheTime()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
    std::_Exit(0);
}

class FirstPaintProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen) {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget *>(watched)->isWindow()) {
                m_seen = true;
                // The window's children paint and the result is flushed in this same event;
                // a zero timer fires once all of that has returned to the event loop.
                QTimer::singleShot(0, [] { endWithTheTime(); });
            }
            return false;
        }
        // A program may go on working before its event loop runs again, the picture already
        // on screen: then the first event that is no part of the painting marks its end.
        const QEvent::Type type = event->type();
        if (type != QEvent::Paint && type != QEvent::UpdateRequest && type != QEvent::UpdateLater)
            endWithTheTime();
        return false;
    }

private:
    bool m_seen = false;
};

void installFirstPaintProbe()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintProbe(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintProbe)

} // namespace tagwright
