#include "app/about/my_form.h"

namespace zyl {

namespace {
const EventBinding<MyForm> kEvents[] = {
    {"cmdClose", EventKind::Click, &MyForm::OnCloseClick},
};
}  // namespace

MyForm::MyForm(Runtime& runtime) : Form(runtime, AboutWindowDesign()) {}

void MyForm::dispatch(int id, EventKind kind) { DispatchBound(*this, kEvents, id, kind); }

// Closes the window the same way as its close box.
void MyForm::OnCloseClick() { close(); }

}  // namespace zyl
