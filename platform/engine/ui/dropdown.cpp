/*
 * Opens a list of options copied from a template and turns the chosen row into the drop-down's
 * value. Show checks the template when needed, copies it, fills one row per option, sizes and
 * places the rows, and puts up the blocker last. A non-null m_list means the list is open. A
 * choice runs from the row's toggle to OnSelectItem, which sets the value and then calls Hide.
 */
#include "platform/engine/ui/dropdown.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

#include <algorithm>

namespace engine::ui {

void DropdownItem::VisitReferences(ReferenceVisitor& v)
{
    v(text);
    v(image);
    v(rectTransform);
    v(toggle);
}

// Hovering moves the event system's selection to the row, so pointer and keyboard share one
// highlighted item.
void DropdownItem::OnPointerEnter(events::PointerEventData&)
{
    if (events::EventSystem* es = events::EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void DropdownItem::OnCancel(events::BaseEventData&)
{
    if (Dropdown* d = gameObject()->GetComponentInParent<Dropdown>()) d->Hide();
}

// The list, the blocker, the rows and the template check are not copied, so a copy starts closed
// and prepares its template at its own first Show.
Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o), IPointerClickHandler(o), ISubmitHandler(o), ICancelHandler(o), options(o.options), onValueChanged(o.onValueChanged),
      alphaFadeSpeed(o.alphaFadeSpeed), m_template(o.m_template), m_captionText(o.m_captionText), m_itemText(o.m_itemText),
      m_captionImage(o.m_captionImage), m_itemImage(o.m_itemImage), m_value(o.m_value)
{
}

void Dropdown::VisitReferences(ReferenceVisitor& v)
{
    Selectable::VisitReferences(v);
    v(m_template);
    v(m_captionText);
    v(m_itemText);
    v(m_captionImage);
    v(m_itemImage);
    onValueChanged.VisitReferences(v);
}

// Clearing the flag makes the next Show run SetupTemplate on the new template; a list already open
// is left as it is.
void Dropdown::setTemplate(RectTransform* t)
{
    m_template = Ref<RectTransform>(t);
    m_validTemplate = false;
}
void Dropdown::setCaptionText(Text* t)
{
    m_captionText = Ref<Text>(t);
    RefreshShownValue();
}
void Dropdown::setCaptionImage(Image* i)
{
    m_captionImage = Ref<Image>(i);
    RefreshShownValue();
}
void Dropdown::setItemText(Text* t)
{
    m_itemText = Ref<Text>(t);
    m_validTemplate = false;
}
void Dropdown::setItemImage(Image* i)
{
    m_itemImage = Ref<Image>(i);
    m_validTemplate = false;
}

void Dropdown::Awake()
{
    Selectable::Awake();
    if (Image* img = m_captionImage.get()) img->setEnabled(img->sprite() != nullptr);
    if (m_template) m_template->gameObject()->SetActive(false);
}

// Out-of-range values are clamped to the options: with three of them, 7 becomes 2 and -1 becomes
// 0. Without options the value stays unchanged. The caption is refreshed before listeners hear of
// the change.
void Dropdown::Set(int v, bool sendCallback)
{
    if (v == m_value || options.empty()) return;
    m_value = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(m_value);
}

void Dropdown::RefreshShownValue()
{
    // The options are public and may have shrunk since the value was set, so the index is clamped
    // for reading while m_value keeps its number. With no options the caption is emptied.
    const OptionData* data = options.empty() ? nullptr : &options[static_cast<size_t>(std::clamp(m_value, 0, static_cast<int>(options.size()) - 1))];
    if (Text* t = m_captionText.get()) t->setText(data ? data->text : std::string());
    if (Image* img = m_captionImage.get()) {
        img->setSprite(data ? data->image.get() : nullptr);
        img->setEnabled(img->sprite() != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<OptionData>& more)
{
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<Sprite*>& images)
{
    for (Sprite* s : images) options.push_back({std::string(), Ref<Sprite>(s)});
    RefreshShownValue();
}
void Dropdown::ClearOptions()
{
    options.clear();
    // The value returns to 0 without an event to the listeners.
    m_value = 0;
    RefreshShownValue();
}

// Checks the template and adds the components the list needs, so that the copies made by Show
// already have them. The template is active only during this work and is hidden again whether the
// checks pass or fail.
bool Dropdown::SetupTemplate()
{
    m_validTemplate = false;
    if (!m_template) {
        Debug::LogError("The drop-down '" + gameObject()->name() + "' has no list template");
        return false;
    }
    GameObject* templ = m_template->gameObject();
    templ->SetActive(true);
    Toggle* itemToggle = templ->GetComponentInChildren<Toggle>();
    std::string problem;
    // The item is copied once per option inside the list, so it has to be a child; a toggle on the
    // template itself would make the whole list the item.
    if (!itemToggle || itemToggle->Component::transform() == m_template.get())
        problem = "its template needs a child object with a toggle (the item)";
    else if (!dynamic_cast<RectTransform*>(itemToggle->Component::transform()->parent()))
        problem = "the parent of its template's item needs a rect transform";
    else if (m_itemText && !m_itemText->Component::transform()->IsChildOf(itemToggle->Component::transform()))
        problem = "its item text must be the item or below it";
    else if (m_itemImage && !m_itemImage->Component::transform()->IsChildOf(itemToggle->Component::transform()))
        problem = "its item image must be the item or below it";
    if (!problem.empty()) {
        Debug::LogError("The drop-down '" + gameObject()->name() + "' cannot show its list: " + problem);
        templ->SetActive(false);
        return false;
    }
    DropdownItem* item = itemToggle->gameObject()->GetComponent<DropdownItem>();
    if (!item) item = itemToggle->gameObject()->AddComponent<DropdownItem>();
    // Show reads these references from the copied items to fill in text, sprite and toggle state.
    item->text = m_itemText;
    item->image = m_itemImage;
    item->toggle = Ref<Toggle>(itemToggle);
    item->rectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(itemToggle->Component::transform()));
    // The list sorts above everything, with the raycasters of the canvas it comes from.
    Canvas* parentCanvas = nullptr;
    for (GameObject* g = templ->parentObject(); g && !parentCanvas; g = g->parentObject()) parentCanvas = g->GetComponent<Canvas>();
    Canvas* popup = templ->GetComponent<Canvas>();
    if (!popup) popup = templ->AddComponent<Canvas>();
    popup->setOverrideSorting(true);
    popup->setSortingOrder(30000);
    if (!templ->GetComponent<events::GraphicRaycaster>()) templ->AddComponent<events::GraphicRaycaster>();
    if (!templ->GetComponent<CanvasGroup>()) templ->AddComponent<CanvasGroup>();
    // The flag is set only after all checks and additions, so a failed setup is tried again at the
    // next Show.
    templ->SetActive(false);
    m_validTemplate = true;
    return true;
}

// Needs m_list to be set already, because the blocker takes its sorting layer and order from the
// list's canvas.
GameObject* Dropdown::CreateBlocker(Canvas* rootCanvas)
{
    GameObject* blocker = GameObject::CreateWith<RectTransform>("Blocker");
    blocker->setLayer(rootCanvas->gameObject()->layer());
    auto* rt = static_cast<RectTransform*>(blocker->transform());
    rt->SetParent(rootCanvas->transform(), false);
    // Anchors at opposite corners with no extra size stretch the blocker over the whole root
    // canvas.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    auto* c = blocker->AddComponent<Canvas>();
    c->setOverrideSorting(true);
    Canvas* listCanvas = m_list->GetComponent<Canvas>();
    c->setSortingLayerID(listCanvas ? listCanvas->sortingLayerID() : 0);
    // One below the list, 29999 under 30000, so touches on the list reach its rows and touches
    // elsewhere reach the blocker.
    c->setSortingOrder(listCanvas ? listCanvas->sortingOrder() - 1 : 29999);
    blocker->AddComponent<events::GraphicRaycaster>();
    // The image is invisible but gives the raycaster a graphic to hit.
    blocker->AddComponent<Image>()->setColor(Color::clear());
    // The listener holds a reference and checks it, as the drop-down may be gone when the click
    // arrives.
    Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    // The blocker stays clickable even if a canvas group above it is not interactable.
    blocker->AddComponent<CanvasGroup>()->setIgnoreParentGroups(true);
    return blocker;
}

void Dropdown::Show()
{
    if (!IsActive() || !IsInteractable() || m_list) return;
    Canvas* rootCanvas = nullptr;
    // Climbs the parents and keeps the last active canvas met, stopping at a root canvas; without
    // an active root, the topmost active canvas is used.
    for (GameObject* g = gameObject(); g; g = g->parentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
            rootCanvas = c;
            if (c->isRootCanvas()) break;
        }
    if (!rootCanvas) return;
    if (!m_validTemplate && !SetupTemplate()) return;

    GameObject* templ = m_template->gameObject();
    templ->SetActive(true);
    // The layer is set on the template before it is copied, so that the list comes out with the
    // same layer as the root canvas.
    if (Canvas* c = templ->GetComponent<Canvas>()) c->setSortingLayerID(rootCanvas->sortingLayerID());
    GameObject* list = GameObject::Instantiate(templ);
    list->setName("Dropdown List");
    list->SetActive(true);
    auto* listRect = dynamic_cast<RectTransform*>(list->transform());
    listRect->SetParent(m_template->parent(), false);
    m_list = Ref<GameObject>(list);

    DropdownItem* itemTemplate = list->GetComponentInChildren<DropdownItem>();
    auto* contentRect = dynamic_cast<RectTransform*>(itemTemplate->rectTransform->parent());
    itemTemplate->gameObject()->SetActive(true);
    const Rect contentBox = contentRect->rect();
    const Rect itemBox = itemTemplate->rectTransform->rect();
    const Vector2 itemLocal = Vector2(itemTemplate->rectTransform->localPosition());
    // The offsets are the margins between the item and its content box, measured before the
    // content is resized. For a content box from -14 to 14 and an item from -10 to 10 at local
    // height 0, offsetMin.y is 4 and offsetMax.y is -4.
    const Vector2 offsetMin = itemBox.min() - contentBox.min() + itemLocal;
    const Vector2 offsetMax = itemBox.max() - contentBox.max() + itemLocal;
    const Vector2 itemSize = itemBox.size();

    m_items.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* go = GameObject::Instantiate(itemTemplate->gameObject(), itemTemplate->rectTransform->parent(), false);
        go->SetActive(true);
        go->setName("Item " + std::to_string(m_items.size()) + (options[i].text.empty() ? "" : ": " + options[i].text));
        DropdownItem* item = go->GetComponent<DropdownItem>();
        if (Toggle* t = item->toggle.get()) t->SetIsOnWithoutNotify(false);
        if (Text* txt = item->text.get()) txt->setText(options[i].text);
        if (Image* img = item->image.get()) {
            img->setSprite(options[i].image.get());
            img->setEnabled(img->sprite() != nullptr);
        }
        if (Toggle* t = item->toggle.get()) {
            t->setIsOn(m_value == static_cast<int>(i));
            Ref<Dropdown> self(this);
            Ref<Toggle> toggle(t);
            // The listener is added after the initial state is set, so marking the current option
            // does not count as a choice and close the list.
            t->onValueChanged.AddListener([self, toggle](bool) {
                if (Dropdown* d = self.get()) d->OnSelectItem(toggle.get());
            });
            // Selection starts on the current option, so keyboard navigation continues from there.
            if (t->isOn()) t->Select();
        }
        m_items.emplace_back(item);
    }
    // The content grows to the items; a list taller than needed shrinks.
    Vector2 sd = contentRect->sizeDelta();
    // With three rows of 20 and the margins 4 and -4, the content becomes 60 + 4 + 4 = 68 high.
    sd.y = itemSize.y * static_cast<float>(m_items.size()) + offsetMin.y - offsetMax.y;
    contentRect->setSizeDelta(sd);
    // A list 150 high around content of 68 loses the extra 82. This comes before the corners are
    // read, so the fit is tested with the final size.
    const float extra = listRect->rect().height - contentRect->rect().height;
    if (extra > 0) listRect->setSizeDelta({listRect->sizeDelta().x, listRect->sizeDelta().y - extra});
    // A list that does not fit in the canvas opens the other way.
    auto* rootRect = dynamic_cast<RectTransform*>(rootCanvas->transform());
    const Rect rootBox = rootRect->rect();
    const auto corners = listRect->GetWorldCorners();
    for (int axis = 0; axis < 2; ++axis) {
        bool outside = false;
        for (const Vector3& c : corners) {
            const Vector3 p = rootRect->InverseTransformPoint(c);
            // Corners are compared in the root canvas's own space. The approximate test keeps a
            // list that just touches the border from flipping through rounding.
            if ((p[axis] < rootBox.min()[axis] && !Mathf::Approximately(p[axis], rootBox.min()[axis])) ||
                (p[axis] > rootBox.max()[axis] && !Mathf::Approximately(p[axis], rootBox.max()[axis])))
                outside = true;
        }
        if (outside) RectTransformUtility::FlipLayoutOnAxis(listRect, axis, false, false);
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        RectTransform* r = m_items[i]->rectTransform.get();
        r->setAnchorMin({r->anchorMin().x, 0});
        r->setAnchorMax({r->anchorMax().x, 0});
        // Rows hang from the bottom edge, so the first option gets the largest offset. With three
        // rows of 20, a margin of 4 and a pivot of 0.5, row 0 sits at 4 + 40 + 10 = 54 and row 2
        // at 4 + 0 + 10 = 14.
        r->setAnchoredPosition({r->anchoredPosition().x,
                                offsetMin.y + itemSize.y * static_cast<float>(m_items.size() - 1 - i) + itemSize.y * r->pivot().y});
        r->setSizeDelta({r->sizeDelta().x, itemSize.y});
    }
    if (auto* group = list->GetComponent<CanvasGroup>()) group->setAlpha(alphaFadeSpeed > 0 ? 0.0f : 1.0f);
    // The coroutine gets its data as parameters because they live in its frame; captures would die
    // with the temporary lambda before the next resume. A duration of 0 skips the loop and sets
    // full alpha at once.
    StartCoroutine([](Ref<GameObject> target, float duration) -> Routine {
        for (float t = 0; t < duration; t += Time::unscaledDeltaTime()) {
            // The list can be destroyed during the fade, so the reference is tested again on each
            // frame.
            if (auto* g = target ? target->GetComponent<CanvasGroup>() : nullptr) g->setAlpha(t / duration);
            co_yield nullptr;
        }
        if (auto* g = target ? target->GetComponent<CanvasGroup>() : nullptr) g->setAlpha(1);
    }(m_list, alphaFadeSpeed));
    templ->SetActive(false);
    // The item template is hidden only after the rows were copied from it. It stays in the list as
    // a sibling ahead of them, which OnSelectItem counts on.
    itemTemplate->gameObject()->SetActive(false);
    m_blocker = Ref<GameObject>(CreateBlocker(rootCanvas));
}

// Removes the list without a fade, for a drop-down that is being disabled or is not active.
void Dropdown::DestroyList()
{
    m_items.clear();
    if (GameObject* l = m_list.get()) Object::Destroy(l);
    m_list.reset();
}

void Dropdown::Hide()
{
    if (GameObject* b = m_blocker.get()) Object::Destroy(b);
    m_blocker.reset();
    if (GameObject* l = m_list.get()) {
        // A fading list must not take another choice.
        if (auto* g = l->GetComponent<CanvasGroup>()) g->setInteractable(false);
        // The list fades out, then goes.
        if (IsActive()) {
            StartCoroutine([](Ref<GameObject> target, float duration) -> Routine {
                const float start = target && target->GetComponent<CanvasGroup>() ? target->GetComponent<CanvasGroup>()->alpha() : 1;
                for (float t = 0; t < duration; t += Time::unscaledDeltaTime()) {
                    if (auto* g = target ? target->GetComponent<CanvasGroup>() : nullptr) g->setAlpha(start * (1 - t / duration));
                    co_yield nullptr;
                }
                if (GameObject* go = target.get()) Object::Destroy(go);
            }(m_list, alphaFadeSpeed));
            m_items.clear();
            // The reference is dropped while the coroutine keeps its own, so IsExpanded turns
            // false at once and Show can open a new list during the fade.
            m_list.reset();
        } else {
            DestroyList();
        }
    }
    // Focus returns to the drop-down from the row or the blocker, also when no list was open.
    Select();
}

void Dropdown::OnSelectItem(Toggle* toggle)
{
    if (!toggle) return;
    // Choosing the current option again switches its toggle off; it is switched back on silently,
    // the value stays and the list still closes.
    if (!toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
    // The item's place among its siblings, less one for the hidden item template.
    const int index = toggle->Component::transform()->GetSiblingIndex() - 1;
    if (index < 0) return;
    setValue(index);
    Hide();
}

void Dropdown::OnPointerClick(events::PointerEventData&) { Show(); }
void Dropdown::OnSubmit(events::BaseEventData&) { Show(); }
void Dropdown::OnCancel(events::BaseEventData&) { Hide(); }

// The list and the blocker go at once, without the fade and the selection that Hide brings.
void Dropdown::OnDisable()
{
    DestroyList();
    if (GameObject* b = m_blocker.get()) Object::Destroy(b);
    m_blocker.reset();
    Selectable::OnDisable();
}

} // namespace engine::ui
