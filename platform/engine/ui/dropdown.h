#pragma once
// The drop-down: a caption showing the selected option, and a list made from its template when shown
// (an item per option: a copy of the template's toggle item with the option's text and image), lifted to
// its own sorting canvas above a screen-wide blocker that hides it when touched. Choosing an item sets the
// value (value-changed fires on a change) and hides the list, which fades out and is destroyed.
#include "platform/engine/ui/selectable.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
}

namespace engine::ui {

class Image;
class Text;
class Toggle;

class DropdownItem : public events::UIBehaviour, public events::IPointerEnterHandler, public events::ICancelHandler {
public:
    DropdownItem() = default;
    DropdownItem(const DropdownItem& o)
        : UIBehaviour(o), text(o.text), image(o.image), rectTransform(o.rectTransform), toggle(o.toggle)
    {
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<DropdownItem>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;
    Ref<Text> text;
    Ref<Image> image;
    Ref<RectTransform> rectTransform;
    Ref<Toggle> toggle;
    void OnPointerEnter(events::PointerEventData& eventData) override;
    void OnCancel(events::BaseEventData& eventData) override;
};

class Dropdown : public Selectable, public events::IPointerClickHandler, public events::ISubmitHandler, public events::ICancelHandler {
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;
    };
    using DropdownEvent = UIEvent<int>;

    Dropdown() = default;
    Dropdown(const Dropdown& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Dropdown>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;

    RectTransform* templateRect() const { return m_template.get(); }
    void setTemplate(RectTransform* t);
    Text* captionText() const { return m_captionText.get(); }
    void setCaptionText(Text* t);
    Image* captionImage() const { return m_captionImage.get(); }
    void setCaptionImage(Image* i);
    Text* itemText() const { return m_itemText.get(); }
    void setItemText(Text* t);
    Image* itemImage() const { return m_itemImage.get(); }
    void setItemImage(Image* i);
    std::vector<OptionData> options;
    DropdownEvent onValueChanged;
    float alphaFadeSpeed = 0.15f;

    int value() const { return m_value; }
    void setValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    bool IsExpanded() const { return m_list.get() != nullptr; }

    void RefreshShownValue();
    void AddOptions(const std::vector<OptionData>& more);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<Sprite*>& images);
    void ClearOptions();
    void Show();
    void Hide();

    void OnPointerClick(events::PointerEventData& eventData) override;
    void OnSubmit(events::BaseEventData& eventData) override;
    void OnCancel(events::BaseEventData& eventData) override;
    // The item list shown now (null while hidden), for tests and tools.
    GameObject* list() const { return m_list.get(); }
    GameObject* blocker() const { return m_blocker.get(); }

protected:
    void Awake() override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    void Set(int v, bool sendCallback);
    bool SetupTemplate();
    void OnSelectItem(Toggle* toggle);
    GameObject* CreateBlocker(Canvas* rootCanvas);
    void DestroyList();

    Ref<RectTransform> m_template;
    Ref<Text> m_captionText, m_itemText;
    Ref<Image> m_captionImage, m_itemImage;
    int m_value = 0;
    bool m_validTemplate = false;
    Ref<GameObject> m_list, m_blocker;
    std::vector<Ref<DropdownItem>> m_items;
};

} // namespace engine::ui
