// The commands of a window, one row each: its id, text, icon, tip, shortcut,
// what it does and when it is enabled or checked. The table makes one QAction
// per row, shared by the window's ribbon, its menus and the tests, which run a
// command as its button does.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "common/icons.h"

class QAction;

namespace lx::gui {

// A row of a window's command list. Id is the window's enum class of commands.
template <typename Id>
struct CommandSpec {
  CommandSpec(Id commandId, QString commandText) : id(commandId), text(std::move(commandText)) {}

  CommandSpec&& Icon(CommandLook value) && {
    look = value;
    return std::move(*this);
  }
  CommandSpec&& Runs(std::function<void()> handler) && {
    run = std::move(handler);
    return std::move(*this);
  }
  CommandSpec&& EnabledWhen(std::function<bool()> rule) && {
    enabled = std::move(rule);
    return std::move(*this);
  }
  // Makes the command a check box, checked while the rule holds.
  CommandSpec&& CheckedWhen(std::function<bool()> rule) && {
    checked = std::move(rule);
    return std::move(*this);
  }
  // The tip's title is the command's text unless one is given.
  CommandSpec&& Tip(QString description, QString title = {}) && {
    tip = std::move(description);
    tipTitle = std::move(title);
    return std::move(*this);
  }
  CommandSpec&& Shortcut(QKeySequence keys) && {
    shortcut = std::move(keys);
    return std::move(*this);
  }

  Id id;
  QString text;
  CommandLook look;               // no icon when empty
  std::function<void()> run;      // what the command does
  std::function<bool()> enabled;  // always enabled when unset
  std::function<bool()> checked;  // not a check box when unset
  QString tip;
  QString tipTitle;
  QKeySequence shortcut;
};

// The part of the table that does not depend on the id type.
class CommandActions {
 public:
  CommandActions(QObject* owner, std::function<void()> afterRun) : owner_(owner), afterRun_(std::move(afterRun)) {}
  virtual ~CommandActions() = default;

 protected:
  // Makes a row's action; triggering it runs the row at index.
  QAction* Make(int key, size_t index, const QString& text, const CommandLook& look, bool checkable,
                const QKeySequence& shortcut, const QString& tip, const QString& tipTitle);
  // The handler of the row at index, then afterRun.
  virtual void RunRow(size_t index) = 0;
  void AfterRun() {
    if (afterRun_) afterRun_();
  }
  static void Apply(QAction* action, const std::function<bool()>& enabled, const std::function<bool()>& checked);

  QObject* owner_;
  std::function<void()> afterRun_;
  std::vector<QAction*> actions_;  // by row
  QHash<int, size_t> rowOfKey_;
};

template <typename Id>
class CommandTable : public CommandActions {
 public:
  // afterRun is called after every command (the window refreshes its states).
  CommandTable(QObject* owner, std::function<void()> afterRun) : CommandActions(owner, std::move(afterRun)) {}

  void AddAll(std::vector<CommandSpec<Id>> rows) {
    for (CommandSpec<Id>& row : rows) {
      const int key = static_cast<int>(row.id);
      const size_t index = rows_.size();
      actions_.push_back(
          Make(key, index, row.text, row.look, static_cast<bool>(row.checked), row.shortcut, row.tip, row.tipTitle));
      rowOfKey_.insert(key, index);
      rows_.push_back(std::move(row));
    }
  }
  QAction* Get(Id id) const {
    const auto found = rowOfKey_.constFind(static_cast<int>(id));
    return found == rowOfKey_.constEnd() ? nullptr : actions_[*found];
  }
  bool IsEmpty() const { return rows_.empty(); }
  // Runs a command as its button does.
  void Run(Id id) {
    const auto found = rowOfKey_.constFind(static_cast<int>(id));
    if (found != rowOfKey_.constEnd()) RunRow(*found);
  }
  // Applies every row's enable and check rules to its action.
  void Refresh() {
    for (size_t i = 0; i < rows_.size(); ++i) Apply(actions_[i], rows_[i].enabled, rows_[i].checked);
  }
  // Every row in the order made, for the tests that walk them.
  const std::vector<CommandSpec<Id>>& Rows() const { return rows_; }

 private:
  void RunRow(size_t index) override {
    // A copy: the handler may run a nested command that refreshes the table.
    const std::function<void()> run = rows_[index].run;
    if (run) run();
    AfterRun();
  }

  std::vector<CommandSpec<Id>> rows_;
};

// A bold title over the description, as the ribbon shows its tips.
QString ToolTipHtml(const QString& title, const QString& description);

}  // namespace lx::gui
