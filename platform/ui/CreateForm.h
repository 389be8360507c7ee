#pragma once

#include <utility>

namespace ui {

// Every form is made in two phases: its constructor builds the controls, then FormCreate runs
// once the most-derived object exists, so the overrides and click bindings it sees are those
// of the actual class. No constructor calls FormCreate itself. The caller owns the form (or
// hands it to a parent through `args`).
template <class Form, class... Args>
Form *createForm(Args &&...args)
{
    auto *form = new Form(std::forward<Args>(args)...);
    form->FormCreate();
    return form;
}

} // namespace ui
