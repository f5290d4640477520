#pragma once

#include <QLabel>
#include <QString>

namespace kora {

// A small picture of the file an image box names, beside the box: the
// picture at its own size when it fits, otherwise scaled down keeping its
// shape; empty when the file is missing or not a picture. Its tip gives the
// size in pixels.
class PictureThumbnail : public QLabel {
    Q_OBJECT

  public:
    static constexpr int kSide = 34;

    explicit PictureThumbnail(QWidget* parent = nullptr);

    // Shows the picture of the file; an empty path or an unreadable file
    // leaves the thumbnail empty.
    void ShowFile(const QString& path);
    bool HasPicture() const { return has_picture_; }

  private:
    bool has_picture_ = false;
};

// The file an image box names: a full path as it is, a bare name in the
// folder of the source file.
QString PictureFilePath(const QString& source_file, const QString& picture);

}  // namespace kora
