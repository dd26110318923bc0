// The resources as Qt sees them: strings as QString, pictures and icons
// from the compiled-in image files.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <string_view>

// The text of string `id`; empty when the table has none.
QString resource_string(int id);
QString from_resource_text(std::string_view utf8);

// Picture `number` (":/pictures/pictureN.bmp"); null when there is none.
QPixmap resource_picture(int number);
// Icon `number` (":/icons/iconN.ico"), all of its sizes.
QIcon resource_icon(int number);
