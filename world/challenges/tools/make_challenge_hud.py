#!/usr/bin/env python3
"""Writes the challenges' HUD, content/Events/Ui/ChallengeHud.json: the offer, the stake dialog, the
countdown, each kind's dashboard and boost button, the results screen and the speed-camera panels. Every
widget is named by the world controller's field of the same role ("acceptButton", "starterWaitLabel",
...), which is how ChallengeHud finds it; buttons call the controller's operations by name. Panels start
hidden. Laid out for the 1280 x 720 virtual screen, anchored so wide phones keep it readable."""
import json, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content")
WHITE, YELLOW, CYAN, GREY = [1, 1, 1, 1], [1, 0.85, 0.25, 1], [0.4, 0.9, 1, 1], [0.75, 0.78, 0.85, 1]
SHADE = [0.02, 0.03, 0.06, 0.72]
# The run's buttons stand in one column at the bottom centre: the on-screen controls hold both bottom
# corners up to 420 units (steering, NOS and repair on the left, pedals and handbrake on the right), and
# even a 4:3 tablet's 960 units leave 250 between them, so a thumb reaching for nitro never lands on
# LEAVE; and low, under the car the chase camera shows. From the bottom: leave, the kind's boost, and
# above it what the boost gives or (the parkour, whose skip says nothing more) the return.
LEAVE_Y, BOOST_Y, BOOST_NOTE_Y, RETURN_Y = 30, 88, 134, 148


def label(name, text, offset, size, font=28, colour=WHITE, anchor="center", align="center", **extra):
    return dict(name=name, components=[dict(type="UiLabel", text=text, anchor=anchor, offset=offset, size=size,
                                            fontSize=font, alignment=align, color=colour)], **extra)


def panel(name, anchor="center", offset=(0, 0), size=(100, 100), colour=None, children=(), active=False, stretch=False):
    comp = dict(type="UiSprite", anchor=anchor, offset=list(offset), size=list(size), color=colour) if colour else \
        dict(type="UiPanel", anchor=anchor, offset=list(offset), size=list(size))
    if stretch:
        comp["stretch"] = True
    node = dict(name=name, components=[comp], children=list(children))
    if not active:
        node["active"] = False
    return node


def button(name, text, op, offset, size=(220, 64), anchor="center", colour=(0.1, 0.45, 0.9, 0.95), font=28, children=()):
    return dict(name=name, components=[
        dict(type="UiSprite", anchor=anchor, offset=list(offset), size=list(size), color=list(colour)),
        dict(type="UiButton", onClick=op)],
        children=[label(name + "Text", text, [0, 0], [size[0] - 10, size[1] - 6], font)] + list(children))


def bar(name, offset, size, colour):
    return dict(name=name, components=[dict(type="UiSprite", anchor="center", offset=list(offset), size=list(size),
                                            color=colour, fillType="horizontal", fillAmount=0)])


def draining(node, seconds):
    """A bar that empties by itself over seconds of game time."""
    node["components"].append(dict(type="SliderDecreaseValueOverTime", time=seconds))
    return node


def counter(prefix, done, total, offset, title):
    """A small 'TITLE' over 'done / total', both centred on offset: narrow enough to stand between the
    driving HUD's columns on a 4:3 tablet."""
    x, y = offset
    return [label(prefix + "Title", title, [x, y + 14], [200, 24], 18, GREY),
            label(done, "0", [x - 42, y - 12], [60, 40], 32, WHITE, align="right"),
            label(prefix + "Slash", "/", [x, y - 12], [16, 40], 28, GREY),
            label(total, "0", [x + 42, y - 12], [60, 40], 32, WHITE, align="left")]


def replay_button(name, offset, size):
    return text_id(button(name, "REPLAY", "ReplayRun", offset, size, colour=(0.35, 0.35, 0.45, 0.95)), "replay.button")


def boost(name, op, price_label, time_label=None, text="+TIME"):
    # The diamond price at the right end, the button's text beside it.
    kids = [label(price_label, "1", [72, 0], [24, 24], 20, CYAN),
            label(price_label + "Gem", "◆", [54, 0], [16, 24], 16, CYAN)]
    if time_label:
        kids.append(label(time_label, "+5 秒", [0, BOOST_NOTE_Y - BOOST_Y], [200, 30], 24, YELLOW))
    # Over the leave button, what each boost gives above it.
    node = button(name, text, op, [0, BOOST_Y], (170, 56), anchor="bottom", colour=(0.05, 0.5, 0.45, 0.95), children=kids)
    node["children"][0]["components"][0].update(offset=[-14, 0], size=[124, 50], fontSize=26)
    return node | {"active": False}


def text_id(node, tid):
    """Names the string table's text a label (or a button's label) shows."""
    target = node["children"][0] if any(c["type"] == "UiButton" for c in node["components"]) else node
    target["components"][0]["textId"] = tid
    return node


def fading(node, seconds=0.25):
    """Gives a panel a fade-in that the challenges replay when they show it."""
    node["components"].append(dict(type="TweenAlpha", **{"from": 0, "to": 1}, duration=seconds, ignoreTimeScale=True,
                                   enabled=False))
    return node


def modal(node, back):
    """Makes a panel a dialog that takes all input while it shows; back (Escape, controller B) calls back."""
    node["components"].append(dict(type="UiModal", onBack=back))
    return node


def hud():
    # The title sits under the world's wallet bar (top centre, 54 high) and the dashboards under the title.
    # Shown by the start of a run, hidden when it ends: free roam has no challenge title.
    title = label("currentDashboardTitleLabel", "TIME TRIAL", [0, -86], [520, 44], 34, YELLOW, anchor="top") | {
        "active": False}
    leave = button("leaveEventButton", "LEAVE", "LeaveButton", [0, LEAVE_Y], (150, 44), anchor="bottom",
                   colour=(0.55, 0.1, 0.1, 0.9), font=24) | {"active": False}
    # Each dashboard sits under the title: its clock first, then its counters (the time trial's
    # checkpoints and laps side by side under the clock).
    tt = panel("timeTrialDashboardParent", "top", (0, -190), (600, 160), children=[
        label("timeTrialTimerLabel", "00:00:00", [0, 34], [360, 64], 58),
        *counter("TtCheckpoint", "completedCheckpointLabel", "totalCheckpointLabel", (-60, -28), "CHECKPOINT"),
        panel("timeTrialLapParent", "center", (60, -28), (120, 60), children=counter("TtLap", "currentLapLabel", "totalLapLabel", (0, 0), "LAP")),
        panel("timeTrialNoLapParent", "center", (60, -28), (10, 10))])
    parkour = panel("parkourDashboardParent", "top", (0, -190), (600, 160), children=[
        *counter("PkCheckpoint", "parkourCompleted", "parkourTotal", (0, 30), "CHECKPOINT")])
    street = panel("streetShowDashboardParent", "top", (0, -190), (600, 160), children=[
        label("streetShowTimerLabel", "00:00:00", [0, 30], [360, 64], 58),
        dict(name="StreetShowTrack", components=[dict(type="UiSprite", anchor="center", offset=[0, -18], size=[420, 18], color=[1, 1, 1, 0.15])]),
        bar("streetShowSlider", (0, -18), (420, 18), [1, 0.55, 0.1, 0.95]),
        label("streetShowCurrentPointsLabel", "0", [-120, -52], [220, 40], 32, [0, 1, 0, 1], align="right"),
        label("StreetShowSlash", "/", [0, -52], [20, 40], 28, GREY),
        label("streetShowRequiredPointsLabel", "0", [120, -52], [220, 40], 32, WHITE, align="left"),
        panel("streetShowFinishParent", "center", (0, -80), (10, 10))])
    drift = panel("driftExtremeDashboardParent", "top", (0, -190), (600, 160), children=[
        panel("driftExtremeTimeParent", "center", (0, 30), (360, 64), children=[label("driftExtremeTimerLabel", "00:00:00", [0, 0], [360, 64], 58)]),
        panel("driftExtremeCheckpointParent", "center", (0, 30), (400, 44), children=counter("DrCheckpoint", "driftCurrentCheckpointLabel", "driftTotalCheckpointsLabel", (0, 0), "CHECKPOINT")),
        dict(name="DriftTrack", components=[dict(type="UiSprite", anchor="center", offset=[0, -18], size=[420, 18], color=[1, 1, 1, 0.15])]),
        bar("driftExtremeSlider", (0, -18), (420, 18), [0.2, 1, 0.35, 0.95]),
        label("driftExtremeCurrentPointsLabel", "0", [-120, -52], [220, 40], 32, [0, 1, 0, 1], align="right"),
        label("DriftSlash", "/", [0, -52], [20, 40], 28, GREY),
        label("driftExtremeRequiredPointsLabel", "0", [120, -52], [220, 40], 32, WHITE, align="left")])
    game = panel("gamePlayParent", stretch=True, children=[
        title, leave, tt, parkour, street, drift,
        boost("extraTimeTrialButton", "ExtraTime", "extraTimeTrialDiamondLabel", "extraTimeTimeLabel"),
        boost("extraTimeSmashButton", "ExtraTimeSmash", "extraTimeSmashDiamondLabel", "extraTimeSmashLabel"),
        boost("doubleDriftButton", "DoubleDrift", "doubleDriftDiamondLabel", text="x2 DRIFT"),
        boost("nextCheckpointParkourButton", "NextParkourCheckpoint", "nextCheckpointDiamondLabel", text="SKIP"),
        button("returnParkourButton", "RETURN", "ReturnParkour", [0, RETURN_Y], (170, 48), anchor="bottom",
               colour=(0.4, 0.2, 0.8, 0.95)) | {"active": False},
        # Above the return button and narrow enough to pass between the controls' NOS and handbrake.
        panel("returnParkourAdvisorParent", "center", (0, -100), (320, 50), SHADE,
              [label("AdvisorText", "FELL OFF? PRESS RETURN", [0, 0], [310, 44], 24, YELLOW)]),
        # The boost's bar empties by itself over the boost (the runner gives it the boost's seconds).
        panel("doubleDriftParent", "bottom", (0, BOOST_NOTE_Y), (170, 26), SHADE, [draining(bar("doubleDriftSlider", (0, 0), (160, 14), [0.2, 1, 0.35, 1]), 10)]),
        panel("wrongWayParent", "center", (0, 120), (520, 80), [0.6, 0, 0, 0.75], [label("WrongWayText", "WRONG WAY!", [0, 0], [500, 70], 54)]),
        panel("ghostGapParent", "top", (420, -150), (200, 60), children=[
            label("GhostTitle", "GHOST", [0, 18], [200, 26], 20, GREY),
            label("ghostGapLabel", "+0.00", [0, -12], [200, 40], 34, [0.3, 1, 0.4, 1])]),
        # Under the street show's points bar, not on it.
        panel("smashPointParent", "center", (0, 20), (400, 60), children=[label("smashPointLabel", "Smash:  +300", [0, 0], [400, 60], 44, [0, 1, 0, 1])]),
    ], active=True)
    game["components"][0] = dict(type="UiPanel", stretch=True)
    countdown = panel("starterWaitParent", "center", (0, 60), (400, 240), children=[
        label("starterWaitLabel", "3", [0, 0], [400, 220], 170, YELLOW)])
    # Each beat of the countdown pops in.
    countdown["children"][0]["components"].append(dict(type="TweenScale", **{"from": [1.7, 1.7, 1], "to": [1, 1, 1]},
                                                       duration=0.3, curve="easeOutCubic", ignoreTimeScale=True, enabled=False))
    # Over the run's button column, which starts at the bottom edge.
    loading = panel("eventLoadingParent", "bottom", (0, 250), (300, 40), children=[label("LoadingText", "LOADING...", [0, 0], [300, 40], 26, GREY)])
    extra = panel("extraTimeParent", "center", (0, -60), (600, 60), children=[
        dict(name="extraTimePivot", children=[label("extraTimeLabel", "", [0, 0], [600, 56], 36, CYAN)])])
    offer = panel("eventTriggerParent", "bottom", (0, 130), (520, 160), SHADE, [
        panel("firstParent", "center", (0, 0), (520, 160), children=[
            dict(name="firstTitlePivot", children=[label("eventTitleLabel", "计时赛", [0, 40], [500, 56], 44, YELLOW)]),
            button("startEventButton", "START", "ActivateAcceptBetParent", [0, -36], (240, 64))], active=True)])
    stake = panel("acceptBetParent", "center", (0, 0), (640, 400), SHADE, [
        dict(name="loseBackground", components=[dict(type="UiSprite", anchor="center", offset=[0, 40], size=[600, 150], color=[0.35, 0.05, 0.05, 0.6])]),
        dict(name="acceptBetPivot", children=[
            label("StakeTitle", "ACCEPT THE CHALLENGE?", [0, 160], [600, 50], 34, YELLOW),
            label("WinTitle", "PRIZE", [-150, 80], [240, 36], 26, GREY),
            label("acceptWinCashLabel", "0", [-150, 36], [260, 56], 48, [0.3, 1, 0.4, 1]),
            label("LoseTitle", "STAKE", [150, 80], [240, 36], 26, GREY),
            label("acceptLoseCashLabel", "0", [150, 36], [260, 56], 48, [1, 0.4, 0.35, 1]),
            label("acceptBetTipLabel", "", [0, -40], [600, 36], 24, WHITE),
            button("acceptButton", "ACCEPT", "StartEvent", [-130, -120], (220, 64), colour=(0.1, 0.6, 0.25, 0.95)),
            button("cancelBetButton", "CANCEL", "DisableAcceptBetParent", [130, -120], (220, 64), colour=(0.45, 0.45, 0.5, 0.95)),
            button("rewardedVideoButtonBet", "▶ +1,000", "ShowWorldRewardedVideo", [0, -190], (300, 56),
                   colour=(0.72, 0.48, 0.04, 0.95), children=[label("rewardedVideoBetLabel", "", [0, -42], [300, 26], 20, YELLOW)]) | {"active": False}])])
    top = panel("topBarParent", "topRight", (-200, -40), (380, 56), SHADE, [
        label("cashLabel", "0", [-60, 0], [220, 48], 34, [0.4, 1, 0.5, 1], align="right"),
        label("CashTitle", "$", [-190, 0], [30, 48], 30, GREY),
        label("diamondLabel", "0", [130, 0], [100, 48], 34, CYAN, align="right"),
        label("DiamondTitle", "◆", [60, 0], [30, 48], 26, CYAN)])
    results = panel("finishedParent", "center", (0, 0), (700, 440), SHADE, [
        dict(name="eventFinishedScalePivot", children=[
            panel("finishedTextParent", "center", (0, 60), (660, 100), children=[label("FinishedText", "CHALLENGE COMPLETE!", [0, 0], [660, 90], 60, [0.3, 1, 0.4, 1])]),
            panel("eventFailedParent", "center", (0, 60), (660, 100), children=[label("FailedText", "CHALLENGE FAILED", [0, 0], [660, 90], 60, [1, 0.35, 0.3, 1])]),
            panel("finishedTotalParent", "center", (0, 40), (660, 200), children=[
                label("finishedTopLeftText", "PRIZE", [0, 80], [400, 44], 32, GREY) | {"active": False},
                dict(name="finishedCashPivot", children=[
                    dict(name="cashBackground", components=[dict(type="UiSprite", anchor="center", offset=[0, 0], size=[420, 90], color=[0.05, 0.3, 0.1, 0.7])]),
                    label("finishedCashLabel", "0", [0, 0], [400, 84], 72, [0.4, 1, 0.5, 1]),
                    # The diamond a few levels pay with the prize, under it.
                    fading(label("finishedDiamondLabel", "", [0, -72], [400, 44], 34, CYAN)) | {"active": False}])]),
            panel("continueButtonWidgetObject", "center", (0, -150), (560, 70), children=[
                button("eventFinishedContinueButton", "CONTINUE", "FinishedContinue", [-140, 0], (260, 70), colour=(0.1, 0.6, 0.25, 0.95)),
                replay_button("replayWonButton", [140, 0], (260, 70))]),
            panel("finalButtonsParent", "center", (0, -150), (660, 70), children=[
                button("retryEventButton", "RETRY", "RetryButton", [-225, 0], (200, 70)),
                replay_button("replayFailedButton", [0, 0], (200, 70)),
                button("leaveEventbutton", "LEAVE", "LeaveButton", [225, 0], (200, 70), colour=(0.55, 0.1, 0.1, 0.95))])])])
    # A replay of the run: its mark at the top left (the wallet's corner is free meanwhile), its pause
    # and exit at the bottom right, where the driver's pedals were.
    replay = panel("replayParent", stretch=True, children=[
        panel("ReplayMark", "topLeft", (140, -50), (240, 60), [0.55, 0.05, 0.05, 0.8], [
            text_id(label("ReplayMarkText", "REPLAY", [0, 0], [230, 56], 38, WHITE), "replay.label")], active=True),
        text_id(label("replayPausedLabel", "PAUSED", [0, 60], [400, 80], 60, YELLOW), "replay.paused") | {"active": False},
        text_id(button("replayPauseButton", "PAUSE", "PauseReplay", [-330, 50], (190, 60), anchor="bottomRight",
                       colour=(0.1, 0.45, 0.9, 0.95)), "replay.pause"),
        text_id(button("replayExitButton", "EXIT", "ExitReplay", [-120, 50], (190, 60), anchor="bottomRight",
                       colour=(0.55, 0.1, 0.1, 0.95)), "replay.exit")])
    # Back during a replay leaves it.
    modal(replay, "ExitReplay")
    captured = panel("speedCapturedParent", "center", (0, 0), (600, 300), SHADE, [
        label("CapturedTitle", "SPEED CAMERA CAPTURED!", [0, 100], [580, 50], 38, YELLOW),
        label("speedCapturedSpeedLabel", "0", [0, 30], [400, 80], 80, WHITE),
        label("speedCamCapturedCashLabel", "0", [0, -40], [400, 50], 40, [0.4, 1, 0.5, 1]),
        button("CapturedOk", "CONTINUE", "DisableCapturedSpeed", [0, -110], (240, 60))])
    # Narrow, its two speeds close together: on a 4:3 tablet it stands between the driving HUD's columns.
    slow = panel("tooSlowParent", "top", (0, -200), (420, 180), SHADE, [
        dict(name="tooSlowBackground"), dict(name="tooSlowBackEffect"),
        label("tooSlowText", "TOO SLOW!", [0, 60], [300, 50], 44, [1, 0.35, 0.3, 1]),
        dict(name="tooSlowCapturedPivot", children=[label("TooSlowYouTitle", "YOU", [-70, 10], [130, 30], 22, GREY),
                                                   label("tooSlowCapturedSpeedLabel", "0", [-70, -30], [130, 56], 40)]),
        dict(name="tooSlowRequiredPivot", children=[label("TooSlowNeedTitle", "NEEDED", [70, 10], [130, 30], 22, GREY),
                                                   label("tooSlowRequiredSpeedLabel", "0", [70, -30], [130, 56], 40, YELLOW)]),
        label("lowerSpeedDiamondLabel", "", [180, -70], [40, 26], 18, CYAN) | {"active": False},
        button("TooSlowClose", "✕", "DisableTooSlow", [180, 60], (50, 50), colour=(0.3, 0.3, 0.35, 0.9))])
    # Under the driving HUD's speed and lamps box (top left, 285 high), not over it.
    info = panel("fastEventInfoParent", "topLeft", (180, -380), (340, 150), SHADE, [
        label("fastEventNameLabel", "", [0, 45], [320, 40], 30, YELLOW),
        label("fastEventPurposeLabel", "", [0, 0], [320, 40], 32),
        label("fastEventCashLabel", "", [0, -45], [320, 40], 30, [0.4, 1, 0.5, 1])])
    for node in (offer, stake, top, captured, slow, info, results):
        fading(node)
    # The stake dialog, the results and the speed camera's catch stop the world: nothing behind them
    # takes input. Back from the results is the way on that the screen offers: continue after a win,
    # leave after a loss (each operation ignores the other case).
    modal(stake, "DisableAcceptBetParent")
    modal(results, ["FinishedContinue", "LeaveButton"])
    modal(captured, "DisableCapturedSpeed")
    return dict(name="ChallengeHud", components=[dict(type="UiPanel", stretch=True)], children=[
        game, countdown, loading, extra, offer, stake, top, results, captured, slow, info, replay])


def main():
    path = os.path.join(ROOT, "Events", "Ui", "ChallengeHud.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(hud(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
