#pragma once
// frmAbout: the about window. It holds no state; its whole content is its design.
#include "app/about/about_design.h"
#include "platform/forms.h"

namespace zyl {

class MyForm final : public Form {
 public:
  explicit MyForm(Runtime& runtime);

  CommandButton cmdClose{*this, "cmdClose"};
  Label Label3{*this, "Label3"};

  void OnCloseClick();

 protected:
  void dispatch(int id, EventKind kind) override;
};

}  // namespace zyl
