/*
 * Each action does its work in update() and ignores t. Stepped on its own, an action gets there
 * through ActionInstant::step; inside a sequence, spawn or repeat the container calls update()
 * directly. So the effect must stay in update() and must not rely on done_ having been set.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}
void CallFunc::update(float t) {
    if (!function_) return;
    // Keep this action alive and the function intact even if the call stops the action.
    RefPtr<CallFunc> keep(this);
    auto function = function_;
    function();
}
// The copy gets its own function object: values captured by copy are duplicated, while captured
// pointers still lead to the same objects.
CallFunc* CallFunc::clone() const { return create(function_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}
void CallFuncN::update(float t) {
    if (!function_ || !target_) return;
    RefPtr<CallFuncN> keep(this);
    // The function may stop this action, which clears target_, or drop the node, so the node is
    // held here until the call returns.
    RefPtr<Node> node(target_);
    auto function = function_;
    function(node.get());
}
CallFuncN* CallFuncN::clone() const { return create(function_); }

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float t) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }

Place* Place::create(Vec2 position) { return autoreleased(new Place(position)); }
void Place::update(float t) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::update(float t) {
    // If the removal stops the node's actions, a sequence around this one finds its target gone
    // and runs nothing further.
    if (target_) target_->removeFromParent(true);
}
RemoveSelf* RemoveSelf::clone() const { return create(); }

}  // namespace engine
