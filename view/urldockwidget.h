#pragma once

#include "gui/lib/url.h"

#include <QDockWidget>
#include <QListWidget>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QToolButton;

// The web pages of one document as a sorted list of their addresses; an address is listed
// once, the description is the item's status tip.
class UrlListWidget : public QListWidget {
  Q_OBJECT

public:
  explicit UrlListWidget(QWidget *parent = nullptr);
  ~UrlListWidget() override;

public slots:
  // Appends an item for the address unless one with exactly its text is listed.
  void addUrl(Url url);
};

// The URL attachments dock of the document editor window: the list of the document's web
// pages, the description of the page last clicked, and the Load, Add, Edit, Remove and Close
// buttons. It takes https addresses dropped on it while its Add button is enabled.
// Adding, editing and removing only ask (newUrl, editUrl, removeUrl); the list changes when
// the window reports that the server took the change (addUrl, describeUrl, takeUrl).
class UrlDockWidget : public QDockWidget {
  Q_OBJECT

public:
  // The numbers of setButtonEnabled.
  enum Button { AllButtons = 0, LoadButton = 1, AddButton = 2, EditButton = 3, RemoveButton = 4, CloseButton = 5 };

  explicit UrlDockWidget(QWidget *parent = nullptr);
  ~UrlDockWidget() override;

  // Enables or disables one numbered button, or all five for 0; any other number is logged
  // as a warning and changes nothing.
  void setButtonEnabled(int button, bool enabled);

  UrlListWidget *urlListWidget() const { return urlList; }

  // The item of the URL's address takes the URL's description, which the label then shows.
  void describeUrl(const Url &url);
  // The item of the URL's address goes.
  void takeUrl(const Url &url);

  // Description texts longer than this are refused.
  static constexpr int DescriptionMaxLength = 255;

signals:
  void loadUrl(Url url);
  void addUrl(Url url);
  void editUrl(Url url);
  void removeUrl(Url url);
  void newUrl(Url url);

private slots:
  void loadUrl();
  void addUrl();
  void editUrl();
  void removeUrl();
  void urlClicked(QListWidgetItem *item);

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  // The listed item with exactly the URL's text, or null.
  QListWidgetItem *itemOf(const Url &url) const;
  // Whether dragged data may be taken: drops only while Add is enabled, and only URLs that are
  // all https. Data without URLs is left to the toolkit.
  void acceptSecureDrag(QDropEvent *event);

  UrlListWidget *urlList;
  QLabel *descriptionLabel;
  QToolButton *loadButton;
  QToolButton *addButton;
  QToolButton *editButton;
  QToolButton *removeButton;
  QToolButton *closeButton;
};
