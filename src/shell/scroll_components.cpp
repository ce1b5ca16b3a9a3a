// The template names of the scroll views.

#include "platform/scene/component_registry.h"
#include "shell/carousel.h"
#include "shell/component_props.h"
#include "shell/scroll.h"
#include "shell/view_components.h"

namespace tess::shell {

// Ties the type names and property keys that UI templates spell out to the component classes and
// their public fields, so changing a string here breaks the templates that use it, even though the
// C++ still compiles.
void registerScrollComponents(scene::ComponentRegistry& r) {
  using props::componentProp;
  using props::nodeHandleProp;
  using scene::PropertyInput;
  // A key the template leaves out keeps the field's default. The spacing also decides how many
  // rows are made: rows 100 high in a frame of 600 need ceil(600/125) + 1 = 6 at the default 25,
  // but ceil(600/100) + 1 = 7 at 0.
  r.add<VerticalScrollView>("VerticalScrollView")
      .prop("_container", nodeHandleProp<VerticalScrollView>(&VerticalScrollView::_container))
      .prop("_horizontal", [](VerticalScrollView& v, PropertyInput& in) { return in.boolean(v._horizontal); })
      .prop("_vertical", [](VerticalScrollView& v, PropertyInput& in) { return in.boolean(v._vertical); })
      .prop("_verticalSpacing", [](VerticalScrollView& v, PropertyInput& in) { return in.number(v._verticalSpacing); })
      .prop("_topPadding", [](VerticalScrollView& v, PropertyInput& in) { return in.number(v._topPadding); });
  // The template gives `_text` as a node's name: "Label" binds the Text component on the row's
  // child of that name.
  r.add<ViewElement>("ViewElement")
      .prop("_rectTransform", nodeHandleProp<ViewElement>(&ViewElement::_rectTransform))
      .prop("_text", componentProp<ViewElement, scene::Text>(&ViewElement::_text));
  r.add<InfiniteScroll>("InfiniteScroll")
      .prop("scrollView", componentProp<InfiniteScroll, scene::ScrollRect>(&InfiniteScroll::scrollView))
      .prop("horizontalLayoutGroup",
            componentProp<InfiniteScroll, scene::HorizontalLayoutGroup>(&InfiniteScroll::horizontalLayoutGroup));
  // `infiniteScrollRect` takes an InfiniteScroll component, not a ScrollRect as its key suggests.
  r.add<ScrollerFocus>("ScrollerFocus")
      .prop("scrollView", componentProp<ScrollerFocus, scene::ScrollRect>(&ScrollerFocus::scrollView))
      .prop("infiniteScrollRect", componentProp<ScrollerFocus, InfiniteScroll>(&ScrollerFocus::infiniteScrollRect));
  // The borders are bound as nodes, whatever components they carry.
  r.add<ScrollItemScale>("ScrollItemScale")
      .prop("leftBorder", nodeHandleProp<ScrollItemScale>(&ScrollItemScale::leftBorder))
      .prop("rightBorder", nodeHandleProp<ScrollItemScale>(&ScrollItemScale::rightBorder))
      .prop("scaleFactor", [](ScrollItemScale& s, PropertyInput& in) { return in.number(s.scaleFactor); });
}

}  // namespace tess::shell
