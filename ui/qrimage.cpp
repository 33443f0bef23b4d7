/*
 * Converts between pictures and QR text. read hands a packed greyscale copy of the picture to a
 * ZBar scanner set to QR codes alone and returns the first QR symbol's data as UTF-8; draw encodes
 * UTF-8 text with libqrencode and paints its modules into a greyscale image. The deleters let
 * unique_ptr free each library object on every return path.
 */
#include "qrimage.h"

#include <algorithm>
#include <memory>
#include <QCoreApplication>
#include <qrencode.h>
#include <zbar.h>

// In C++ the library's C interface stands in its own namespace.
using namespace zbar;

namespace {

// Light margin in modules on each side, the quiet zone that QR readers expect.
constexpr int QuietZone = 4;

struct ScannerDeleter
{
    void operator()(zbar_image_scanner_t* scanner) const { zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter
{
    void operator()(zbar_image_t* image) const { zbar_image_destroy(image); }
};
struct QrcodeDeleter
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QString QrImage::read(const QImage& image, QString* problem)
{
    problem->clear();
    if (image.isNull()) {
        *problem = QCoreApplication::translate("QrImage", "There is no picture to read.");
        return {};
    }
    // ZBar reads one byte of grey a pixel, rows packed.
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads each row to a multiple of four bytes, so rows are copied one by one without the
    // padding: a 30-pixel-wide picture has 32-byte scanlines but gives 30 bytes a row here.
    QByteArray pixels;
    pixels.reserve(grey.width() * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    const std::unique_ptr<zbar_image_scanner_t, ScannerDeleter> scanner(
        zbar_image_scanner_create());
    // Every symbology is switched off first, then QR alone is switched on, so other barcodes in
    // the picture are not decoded.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // Declared after pixels, so it is destroyed before the buffer it points at; the null cleanup
    // handler leaves that buffer to the QByteArray.
    const std::unique_ptr<zbar_image_t, ImageDeleter> frame(zbar_image_create());
    zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(frame.get(), unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(frame.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    // The scan returns the number of symbols found and a negative value on error, so both no code
    // and a failure reach the not-found message.
    if (zbar_scan_image(scanner.get(), frame.get()) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(frame.get()); symbol;
             symbol = zbar_symbol_next(symbol))
            if (zbar_symbol_get_type(symbol) == ZBAR_QRCODE)
                return QString::fromUtf8(zbar_symbol_get_data(symbol),
                                         int(zbar_symbol_get_data_length(symbol)));
    }
    *problem = QCoreApplication::translate("QrImage", "No QR code was found in the picture.");
    return {};
}

QImage QrImage::draw(const QString& text, int scale)
{
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, QrcodeDeleter> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M));
    if (!code || scale < 1)
        return {};
    // For a 21-module code at scale 4 the image is (21 + 8) × 4 = 116 pixels square, with the code
    // starting 16 pixels in from each edge.
    const int modules = code->width + 2 * QuietZone;
    QImage image(modules * scale, modules * scale, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module's byte says dark or light.
            if (code->data[y * code->width + x] & 1) {
                // Each dark module becomes a scale × scale square of zero bytes, written straight
                // into the one-byte-a-pixel rows.
                for (int dy = 0; dy < scale; ++dy) {
                    uchar* line = image.scanLine((y + QuietZone) * scale + dy);
                    std::fill_n(line + (x + QuietZone) * scale, scale, uchar(0));
                }
            }
        }
    return image;
}
