// Loading strings, pictures and icons by number.
#include "resource_loader.h"

#include <QBitmap>
#include <QColor>
#include <QDir>
#include <QRect>

#include "string_table.h"

QString from_resource_text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString resource_string(int id) {
    const auto text = res::find_string(id);
    return text ? from_resource_text(*text) : QString();
}

QPixmap resource_picture(int number) {
    return QPixmap(QStringLiteral(":/pictures/picture%1.bmp").arg(number));
}

QIcon resource_icon(int number) {
    QIcon icon(QStringLiteral(":/icons/icon%1.ico").arg(number));
    const QDir larger(QStringLiteral(":/icons/icon%1").arg(number));
    for (const QString& name : larger.entryList(QDir::Files))
        icon.addFile(larger.filePath(name));
    return icon;
}

namespace {

bool holds_buttons(const QPixmap& strip, QSize size, int count) {
    return !strip.isNull() && strip.width() >= count * size.width() && strip.height() >= size.height();
}

QPixmap button_image(const QPixmap& strip, int index, QSize size) {
    QPixmap image = strip.copy(QRect(QPoint(index * size.width(), 0), size));
    // The pictures' light gray is the button face: let the bar show through.
    image.setMask(image.createMaskFromColor(QColor(192, 192, 192)));
    return image;
}

}  // namespace

QList<QIcon> resource_button_icons(int number, QSize size, int count) {
    const QPixmap strip = resource_picture(number);
    if (!holds_buttons(strip, size, count))
        return {};
    const QPixmap sharp(QStringLiteral(":/pictures/picture%1@2x.bmp").arg(number));
    const bool has_sharp = holds_buttons(sharp, size * 2, count);
    QList<QIcon> icons;
    for (int index = 0; index < count; ++index) {
        QIcon icon(button_image(strip, index, size));
        if (has_sharp)
            icon.addPixmap(button_image(sharp, index, size * 2));
        icons.append(icon);
    }
    return icons;
}
