// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"
#include "dialogs/tool_dialog.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tagwright {

struct ControlDesign;

class Prompts;

// The Form element dialog: puts a form block, an input element of one of eight kinds, or a
// selection list in front of the selection. Choosing a kind names it in lblUpdate, remembers
// its TYPE word and shows only the fields it uses.
class FormDialog final : public ToolDialog {
    Q_OBJECT
public:
    FormDialog(const MarkupTarget &target, Prompts &prompts, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

    // The TYPE word of the kind chosen last; empty until one is chosen.
    const std::string &elementType() const { return m_elementType; }

    enum FormField : std::size_t {
        NameField,
        ValueField,
        MaxLengthField,
        RowsField,
        ColumnsField,
        FieldCount
    };

private:
    struct FieldControls {
        QLineEdit *box = nullptr;
        ClickLabel *label = nullptr;
    };

    // Shows the name in lblUpdate.
    void showKindName(std::string_view name);
    void showAllFields();
    void insertFormTemplate();
    void insertElement();

    MarkupTarget m_target;
    Prompts &m_prompts;
    std::string m_elementType;
    // Whether lblUpdate names the list box, which OK then builds instead of an input element.
    bool m_listBoxNamed = false;
    ClickLabel *m_kindName = nullptr;
    std::array<FieldControls, FieldCount> m_fields{};
};

} // namespace tagwright
