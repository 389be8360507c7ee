#pragma once

#include <memory>
#include <utility>

namespace ui {

// Every form is made in two phases: its constructor builds the controls, then FormCreate runs
// once the most-derived object exists, so the overrides and click bindings it sees are those
// of the actual class. No constructor calls FormCreate itself. The caller owns the form (or
// hands it to a parent through `args`). A FormCreate that throws (one that runs statements)
// leaves no half-made form behind: it is destroyed before the failure goes on.
template <class Form, class... Args>
Form *createForm(Args &&...args)
{
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    form->FormCreate();
    return form.release();
}

} // namespace ui
