// Loading strings, pictures and icons by number.
#include "resource_loader.h"

#include "string_table.h"

// Looks up strings by number and decodes them by length, so the UTF-8 needs no closing zero, and
// turns picture and icon numbers into the paths of compiled-in files.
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
    return QIcon(QStringLiteral(":/icons/icon%1.ico").arg(number));
}
