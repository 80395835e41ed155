#pragma once
// A shoe: runs its steps one after the other, then flies back to the customer.
#include <memory>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/object.h"
#include "repair/gameplay_manager.h"

class Mechanics;

class RepairObject : public eng::Component {
    ENG_TYPE(RepairObject, eng::Component)
public:
    gameplayManager::ROType myType = gameplayManager::ROType::sneakers;
    eng::Callbacks<> OnFinishSequence;
    eng::Handle<eng::GameObject> folderModelObject;
    float finishBoxScale = 1;
    eng::Vec3 handOffsetPosition{0};
    eng::Vec3 HandOffsetEuler{0};
    eng::Vec3 winObjectOffsetPosition{0};
    eng::Vec3 winObjectOffsetEuler{0};
    std::vector<eng::Handle<Mechanics>> myAllMechanics;
    eng::Handle<eng::GameObject> heelNewObject;
    eng::Handle<eng::GameObject> soleNewObject;
    int seqArrNumb = 0;

    void Awake() override;

    virtual void StartSequence();
    virtual void FinishSequence();
    void FinishMechanicsFunc();
    void ActivateBox();

    int SequenceLength() const { return static_cast<int>(sequence_.size()); }
    // The step that runs now; null once the sequence is done.
    Mechanics* CurrentStep() const { return seqArrNumb < SequenceLength() ? StepAt(seqArrNumb) : nullptr; }

    static void Reflect(eng::TypeBuilder<RepairObject>& t);

protected:
    // The runner works on step values; each kind keeps its own typed list beside them.
    void SetSequenceValues(std::vector<int> values);
    void StartMechanics();
    Mechanics* StepAt(int position) const;
    // What the icon bar shows as steps start and finish; the test variant shows nothing.
    virtual void ShowStepStarted(int position);
    virtual void ShowStepsDone(int finishedCount);
    // The upper panel and the icon bar for a new sequence.
    virtual void ShowSequence() {}

private:
    eng::Routine changeModelScale(eng::Vec3 targetScale, float time);
    std::vector<int> sequence_;
    std::shared_ptr<eng::Prefab> boxPfb;
    float timer = 0;
};

class SneakerShoeRO : public RepairObject {
    ENG_TYPE(SneakerShoeRO, RepairObject)
public:
    std::vector<gameplayManager::SneakersMechanics> mechSequence;
    eng::Handle<eng::GameObject> soleDirtObject;

    void SetSequence(const std::vector<gameplayManager::SneakersMechanics>& sequence);
    void StartSequence() override;
    void FinishSequence() override;

    static void Reflect(eng::TypeBuilder<SneakerShoeRO>& t);

protected:
    void ShowSequence() override;
};

class maleShoeOldRO : public RepairObject {
    ENG_TYPE(maleShoeOldRO, RepairObject)
public:
    std::vector<gameplayManager::MaleShoeOld> mechSequence;
    eng::Handle<eng::GameObject> leatherObject;
    eng::Handle<eng::GameObject> heelOldObject;
    eng::Handle<eng::GameObject> nozeObject;
    eng::Handle<eng::GameObject> soleOldObject;
    eng::Handle<eng::GameObject> soleGlueObject;

    void SetSequence(const std::vector<gameplayManager::MaleShoeOld>& sequence);
    void StartSequence() override;
    void FinishSequence() override;

    static void Reflect(eng::TypeBuilder<maleShoeOldRO>& t);

protected:
    void ShowSequence() override;
};

// The sneaker runner without the icon bar or the panel, with extra log lines.
class testSneaker : public SneakerShoeRO {
    ENG_TYPE(testSneaker, SneakerShoeRO)
public:
    void FinishSequence() override { RepairObject::FinishSequence(); }

protected:
    void ShowSequence() override {}
    void ShowStepStarted(int position) override;
    void ShowStepsDone(int finishedCount) override;
};
