/*
 * Finds the picture for a product code in the data folder's picture folder. A file is used only if
 * it exists, decodes and passes PictureFileIsWhole. Otherwise temp.jpg is tried with the same
 * checks.
 */
#include "registers/product_picture.h"

#include "db/default_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The decoded picture, or null with the reason it could not be read.
QImage ReadWhole(const QString &file, QString *reason)
{
    // The checks run in order, and reason keeps the first one that failed. It reaches the user
    // only if the replacement fails as well.
    if (!QFileInfo::exists(file)) {
        *reason = QStringLiteral("file not found");
        return {};
    }
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull()) {
        *reason = reader.errorString();
        return {};
    }
    if (!PictureFileIsWhole(file)) {
        *reason = QStringLiteral("the file is damaged or cut short");
        return {};
    }
    return image;
}

} // namespace

LoadedPicture LoadProductPicture(const QString &dataFolder, const QString &code)
{
    const QDir folder(dataFolder + QStringLiteral("picture"));
    LoadedPicture picture;
    QString reason;
    // A code that is empty, contains a slash or backslash, or is exactly ".." goes straight to the
    // replacement, so the file name cannot leave the picture folder.
    const bool staysInFolder = !code.isEmpty() && !code.contains(u'/') && !code.contains(u'\\') && code != u"..";
    if (staysInFolder) {
        const QString own = folder.filePath(code + QStringLiteral(".jpg"));
        picture.image = ReadWhole(own, &reason);
        if (!picture.image.isNull()) {
            picture.file = own;
            return picture;
        }
    }
    // replaced is set before the replacement is tried, so it stays true even when that fails too.
    picture.replaced = true;
    const QString replacement = folder.filePath(QStringLiteral("temp.jpg"));
    picture.image = ReadWhole(replacement, &reason);
    if (picture.image.isNull()) {
        picture.error = QStringLiteral("อ่านไฟล์รูปภาพ '%1' ไม่ได้ (%2)").arg(QDir::toNativeSeparators(replacement), reason);
        return picture;
    }
    picture.file = replacement;
    return picture;
}
