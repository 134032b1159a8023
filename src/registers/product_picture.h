#pragma once

#include <QImage>
#include <QString>

// The picture of a product as the product register and the document line panel show it: the
// file picture/<code>.jpg of the data folder, or the replacement picture/temp.jpg when that one
// cannot be read.
struct LoadedPicture
{
    QImage image;          // null when neither file could be read
    QString file;          // the file the image came from; empty when none
    bool replaced = false; // the product's own picture could not be read
    // Set when the replacement could not be read either: what to tell the user (Thai, with the
    // reason in brackets).
    QString error;
};

// Reads the product's picture, or the replacement. A picture counts as read only when it decodes
// and is whole: a file whose header looks right but whose data is damaged or cut short is
// replaced like a missing one. A code that would lead out of the picture folder gets the
// replacement.
LoadedPicture LoadProductPicture(const QString &dataFolder, const QString &code);
