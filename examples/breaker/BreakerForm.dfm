inherited BreakerForm: TBreakerForm
  Caption = 'Breaker'
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnKeyUp = FormKeyUp
  OnShow = FormShow
  object Paddle: TDDSprite
    X = 272
    Y = 440
    W = 96
    H = 16
    ZAnimationStartX = 64
    AnimationStart = 0
    AnimationStop = 0
    AutoBounce = False
  end
  object Ball: TDDSprite
    X = 312
    Y = 424
    W = 16
    H = 16
    AnimationStart = 0
    AnimationStop = 0
    OnCheckLimits = BallCheckLimits
  end
end
