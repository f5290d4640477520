#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace kora {

using DroppedPaths = std::vector<std::string>;

// The local file paths a drop carries, in their order, as UTF-8.
DroppedPaths DroppedFilePaths(const QMimeData& data);

// Takes over the drops of one control (a text box would otherwise insert the
// dropped text) and hands the dropped paths to a handler.
class DropForwarder : public QObject {
  public:
    DropForwarder(QWidget& control, std::function<void(const DroppedPaths&)> handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const DroppedPaths&)> handler_;
};

}  // namespace kora
