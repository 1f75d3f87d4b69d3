#include "mainwindow/toolbar_image.h"

#include <QAccessibleWidget>

namespace {

// To a screen reader a plain picture is only a graphic; this one is a button it can press.
class ToolbarImageAccessible : public QAccessibleWidget {
public:
    explicit ToolbarImageAccessible(ToolbarImage *image)
        : QAccessibleWidget(image, QAccessible::Button)
    {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            emit static_cast<ToolbarImage *>(widget())->clicked();
    }
};

QAccessibleInterface *CreateToolbarImageAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(ToolbarImage::staticMetaObject.className()))
        return new ToolbarImageAccessible(static_cast<ToolbarImage *>(object));
    return nullptr;
}

} // namespace

ToolbarImage::ToolbarImage(QLabel &pressedFace, QLabel &releasedFace, QWidget *parent)
    : ClickLabel(parent)
    , m_pressedFace(pressedFace)
    , m_releasedFace(releasedFace)
{
    static const bool factoryInstalled =
        (QAccessible::installFactory(CreateToolbarImageAccessible), true);
    Q_UNUSED(factoryInstalled);
    setPixmap(m_releasedFace.pixmap());
}

void ToolbarImage::mousePressEvent(QMouseEvent *event)
{
    setPixmap(m_pressedFace.pixmap());
    ClickLabel::mousePressEvent(event);
}

void ToolbarImage::mouseReleaseEvent(QMouseEvent *event)
{
    setPixmap(m_releasedFace.pixmap());
    ClickLabel::mouseReleaseEvent(event);
}
