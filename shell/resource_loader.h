// The resources as Qt sees them: strings as QString, pictures and icons
// from the compiled-in image files.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <string_view>

// The text of string `id`; empty when the table has none.
QString resource_string(int id);
QString from_resource_text(std::string_view utf8);

// Picture `number` (":/pictures/pictureN.bmp"); null when there is none.
QPixmap resource_picture(int number);
// Icon `number` (":/icons/iconN.ico"), all of its sizes, and the larger
// renderings of it that the resources hold (":/icons/iconN/*.png").
QIcon resource_icon(int number);
// Picture `number` cut into `count` button images of `size`, side by side.
// Each icon also holds its button from the picture drawn at twice the size
// (":/pictures/pictureN@2x.bmp") where there is one, so that it stays sharp
// on screens scaled to 150% and 200%. Empty when the picture is missing or
// too small.
QList<QIcon> resource_button_icons(int number, QSize size, int count);
