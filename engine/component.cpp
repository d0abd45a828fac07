/*
 * Gives components their on/off switch, sequences run by the scene's sequencer with the component
 * as owner, and operations called by name. The sequence calls go through scene(), which
 * dereferences gameObject, so they need a component that is attached to an object.
 */
#include "engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/scene.h"

namespace nl {

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Detached or destroyed components only keep the flag; no callback runs.
    if (!gameObject || destroyed_) return;
    gameObject->scene().StartsMayBeDue();
    if (on) {
        if (gameObject->activeInHierarchy() && gameObject->scene().deferActivation == 0)
            gameObject->scene().Activate(this);
    } else if (enabledCalled_) {
        // Cleared before the callback, so code that OnDisable calls already sees the component as
        // switched off.
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject && gameObject->activeInHierarchy();
}

Scene& Component::scene() const { return gameObject->scene(); }

SequenceHandle Component::StartSequence(Sequence seq) {
    return scene().sequencer().Start(this, std::move(seq));
}

void Component::StopSequence(SequenceHandle id) { scene().sequencer().Stop(id); }

void Component::StopAllSequences() { scene().sequencer().StopAll(this); }

void Component::RegisterOperation(const std::string& name, Operation op) {
    // Registering a name again replaces its earlier operation.
    operations_[name] = std::move(op);
}

bool Component::HasOperation(const std::string& name) const { return operations_.count(name) > 0; }

void Component::CallOperation(const std::string& name, const std::string& arg) {
    auto it = operations_.find(name);
    if (it == operations_.end())
        throw std::runtime_error(typeName() + ": no operation named \"" + name + "\"");
    it->second(arg);
}

std::string Component::typeName() const {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter. If it fails, the raw type
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 ? demangled.get() : typeid(*this).name();
    if (n.rfind("nl::", 0) == 0) n = n.substr(4);
    return n;
}

}  // namespace nl
