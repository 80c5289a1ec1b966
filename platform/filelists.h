#pragma once
// Drive, folder and file lists (for choosing the folder of a transfer file).
//
// Paths use "/" and have no final "/" (except the root). A path that does not exist raises
// rt::RuntimeError 76 ("Path not found").
#include "platform/controls.h"

#include <QComboBox>
#include <QListWidget>

namespace ui {

// The "drives": the root "/", the home folder and the mounted volumes (removable media
// included; system mounts left out).
class DriveListBox : public QComboBox, public ControlProps {
    Q_OBJECT
  public:
    explicit DriveListBox(QWidget* parent = nullptr, const QString& name = QString());
    // Root path of the chosen entry.
    QString Drive() const;
    // Chooses the entry that holds the path (the deepest one); Change runs when it changes.
    void setDrive(const QString& path);
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    // Reads the volumes again, keeping the chosen entry when it still exists.
    void Refresh();

  signals:
    void Change();

  private:
    int reported_ = -1;
    int internal_ = 0;
};

// The folder list: the folders from the root down to Path, then Path's subfolders. A double click
// (or Enter) on an entry opens it (Path changes).
class DirListBox : public QListWidget, public ControlProps {
    Q_OBJECT
  public:
    explicit DirListBox(QWidget* parent = nullptr, const QString& name = QString());
    QString Path() const { return path_; }
    // Relative paths are taken from the current Path. Change runs when Path changes.
    void setPath(const QString& path);
    // Subfolders of Path: List(0 .. ListCount-1); List(-1) is Path itself, List(-2) its parent...
    int ListCount() const { return subdirs_.size(); }
    QString List(int index) const;
    // The highlighted entry, in List's numbering.
    int ListIndex() const;
    void setListIndex(int index);
    void Refresh();

  signals:
    void Change();
    void Click();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void rebuild();
    QString path_;
    QStringList ancestors_; // root first, Path last
    QStringList subdirs_;
    int internal_ = 0;
};

// The file list: the files of Path whose names match Pattern ("*.txt", several separated by ";",
// letter case ignored), sorted by name. Hidden files are left out.
class FileListBox : public ListBox {
    Q_OBJECT
  public:
    explicit FileListBox(QWidget* parent = nullptr, const QString& name = QString());
    QString Path() const { return path_; }
    void setPath(const QString& path);
    QString Pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    // The selected file name. Setting a folder sets Path, a name with wildcards sets Pattern
    // (a path with a name sets both), a plain name selects that file.
    QString FileName() const { return Text(); }
    void setFileName(const QString& name);
    void Refresh();

  signals:
    void PathChange();
    void PatternChange();

  private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace ui
