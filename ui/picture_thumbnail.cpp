/*
 * Shows an image file as a fixed-size framed thumbnail, and resolves an image name against the
 * folder of a source file.
 */
#include "ui/picture_thumbnail.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace kora {

PictureThumbnail::PictureThumbnail(QWidget* parent) : QLabel(parent) {
    setFixedSize(kSide, kSide);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
}

void PictureThumbnail::ShowFile(const QString& path) {
    QImage image;
    // A path that is not a regular file leaves the image null, which clears the thumbnail.
    if (!path.isEmpty() && QFileInfo(path).isFile()) image.load(path);
    has_picture_ = !image.isNull();
    if (!has_picture_) {
        clear();
        setToolTip({});
        return;
    }
    // The space left inside the frame on each side.
    const int room = kSide - 2 * frameWidth();
    // Small pictures keep their pixels sharp; larger ones are smoothed down.
    QImage shown = image;
    // Pictures are only ever scaled down, never up.
    if (image.width() > room || image.height() > room)
        shown = image.scaled(room, room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
    // The tip gives the file's own size, not the size shown.
    setToolTip(QString::fromUtf8("%1×%2").arg(image.width()).arg(image.height()));
}

QString PictureFilePath(const QString& source_file, const QString& picture) {
    if (picture.isEmpty()) return {};
    if (QFileInfo(picture).isAbsolute()) return picture;
    // A relative name cannot be resolved without a source file.
    if (source_file.isEmpty()) return {};
    return QFileInfo(source_file).dir().filePath(picture);
}

}  // namespace kora
