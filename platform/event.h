#pragma once
// Multicast events. Subscribing or unsubscribing from inside a handler is safe: handlers added
// during a raise are not called by that raise; handlers removed during it are not called after.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace farm {

namespace detail {
struct EventCore;
}

/// Unsubscribes when destroyed or reset. Movable, not copyable.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, uint64_t id)
        : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            core_ = std::move(o.core_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset();
    bool active() const;

  private:
    std::weak_ptr<detail::EventCore> core_;
    uint64_t id_ = 0;
};

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(uint64_t id) = 0;
    virtual bool Has(uint64_t id) const = 0;
};
}  // namespace detail

inline void Subscription::reset() {
    if (id_ == 0) return;
    if (auto core = core_.lock()) core->Remove(id_);
    id_ = 0;
    core_.reset();
}

inline bool Subscription::active() const {
    auto core = core_.lock();
    return id_ != 0 && core && core->Has(id_);
}

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    // A copied object starts without listeners: subscriptions belong to one instance.
    Event(const Event&) : core_(std::make_shared<Core>()) {}
    Event& operator=(const Event&) { return *this; }

    /// Adds a handler; keep the returned token, dropping it unsubscribes.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        uint64_t id = core_->nextId++;
        core_->Add(id, std::move(handler));
        return Subscription(core_, id);
    }
    /// Adds a handler for the life of this event (scene wiring); returns its id.
    uint64_t Add(Handler handler) {
        uint64_t id = core_->nextId++;
        core_->Add(id, std::move(handler));
        return id;
    }
    void Remove(uint64_t id) { core_->Remove(id); }
    void Clear() {
        if (core_->raising == 0) {
            core_->handlers.clear();
            return;
        }
        for (auto& e : core_->handlers) e.id = 0;
        core_->dead = true;
    }

    bool HasSubscribers() const { return core_->Count() > 0; }
    size_t SubscriberCount() const { return core_->Count(); }

    void Raise(Args... args) const {
        // Hold the core: a handler may destroy the object that owns this event.
        std::shared_ptr<Core> core = core_;
        uint64_t last = core->nextId;  // handlers added during this raise wait for the next one
        // A throwing handler ends the raise; the event must still leave its raising state.
        struct Raising {
            Core& core;
            explicit Raising(Core& c) : core(c) { ++core.raising; }
            ~Raising() {
                if (--core.raising == 0 && core.dead) core.Compact();
            }
        } raising(*core);
        for (size_t i = 0; i < core->handlers.size(); ++i) {
            const Entry& e = core->handlers[i];
            if (e.id == 0 || e.id >= last) continue;
            std::shared_ptr<const Handler> fn = e.fn;  // the list may grow under the call
            (*fn)(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

  private:
    struct Entry {
        uint64_t id;  // 0 marks an entry removed during a raise
        std::shared_ptr<const Handler> fn;
    };
    struct Core : detail::EventCore {
        std::vector<Entry> handlers;
        uint64_t nextId = 1;
        int raising = 0;
        bool dead = false;
        void Add(uint64_t id, Handler h) {
            handlers.push_back({id, std::make_shared<const Handler>(std::move(h))});
        }
        void Remove(uint64_t id) override {
            for (auto it = handlers.begin(); it != handlers.end(); ++it)
                if (it->id == id) {
                    // Erasing would shift the entries a running raise has yet to visit.
                    if (raising > 0) {
                        it->id = 0;
                        dead = true;
                    } else {
                        handlers.erase(it);
                    }
                    return;
                }
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
            dead = false;
        }
        size_t Count() const {
            size_t n = 0;
            for (const auto& e : handlers) n += e.id != 0;
            return n;
        }
        bool Has(uint64_t id) const override {
            for (const auto& e : handlers)
                if (e.id == id) return true;
            return false;
        }
    };
    std::shared_ptr<Core> core_;
};

/// Calls wired by the scene into a component's settings (a stage's onInteract, an action's
/// event): plain data that is copied with the component holding it, unlike an Event, whose
/// listeners belong to one instance. Raised in the order added.
class CallList {
  public:
    void Add(std::function<void()> call) {
        calls_.push_back(std::make_shared<const std::function<void()>>(std::move(call)));
    }
    bool empty() const { return calls_.empty(); }
    size_t size() const { return calls_.size(); }
    void Clear() { calls_.clear(); }
    /// A call may add to or clear the list: this raise runs the calls there were when it began.
    void Raise() const {
        if (calls_.empty()) return;
        auto calls = calls_;
        for (const auto& c : calls) (*c)();
    }

  private:
    std::vector<std::shared_ptr<const std::function<void()>>> calls_;
};

}  // namespace farm
