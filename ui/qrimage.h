#pragma once

#include <QImage>
#include <QString>

// QR codes of one-time-password keys: read from a picture (a screenshot of
// a site's enrolment page, a photo) with the ZBar library, and drawn with
// libqrencode so that a phone can enrol the same key.
namespace QrImage {

// The text of the first QR code in image, or an empty text with problem
// saying why, in words for the user.
QString read(const QImage& image, QString* problem);
// text as a black-on-white QR code, scale pixels a module, with the quiet
// zone of four modules around it; a null image when it cannot be encoded.
QImage draw(const QString& text, int scale);

} // namespace QrImage
