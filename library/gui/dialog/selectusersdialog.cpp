/*
 * Puts a SelectUsersWidget's columns into a window with Ok, Cancel and Reset, and hands its calls
 * on to that widget. Construction lists nothing: the caller sets the user and the exclusions, then
 * calls init(), because a listing uses the values stored at that moment. Reset runs the same
 * init(), which lists the home groups afresh and empties the candidates but keeps the users
 * already chosen.
 */
#include "selectusersdialog.h"
#include "gui/lib/freedmemory.h"

#include "selectuserswidget.h"
#include "selectionlists.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>

#include <utility>

SelectUsersDialog::SelectUsersDialog(QWidget *parent)
    : QDialog(parent),
      m_widget(new SelectUsersWidget(this)),
      m_buttonBox(
          new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this)) {
  setWindowTitle(QDialog::tr("SelectUsersDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/users.png")));
  // Installing the columns makes the dialog the parent of the widget's controls, so they go with
  // the dialog and the widget's destructor leaves them alone.
  layOutSelectionDialog(this, m_widget->buttonLayout(), m_buttonBox);

  // The dialog does not follow the widget's modes: Ok stays enabled with nobody chosen.
  connect(m_buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, m_widget, &SelectUsersWidget::init);
}

// Its rows go with it; their memory is handed back to the system.
SelectUsersDialog::~SelectUsersDialog() { releaseFreedMemoryLater(); }

void SelectUsersDialog::setUserId(ACE_UINT32 userId, bool exclude) { m_widget->setUserId(userId, exclude); }

void SelectUsersDialog::excludeUserId(ACE_UINT32 userId) { m_widget->excludeUserId(userId); }

void SelectUsersDialog::excludeGroupId(ACE_UINT32 userGroupId) { m_widget->excludeGroupId(userGroupId); }

void SelectUsersDialog::addSelectedUser(const User &user) { m_widget->addSelectedUser(user); }

void SelectUsersDialog::addSelectedUsers(Users users) { m_widget->addSelectedUsers(std::move(users)); }

Users SelectUsersDialog::selectedUsers() const { return m_widget->selectedUsers(); }

void SelectUsersDialog::init() { m_widget->init(); }
