inherited BounceForm: TBounceForm
  Caption = 'Bounce'
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnShow = FormShow
  object Ball1: TDDSprite
    X = 100
    Y = 50
    VelocityX = 0.200000000000000000
    VelocityY = 0.100000000000000000
    AnimationStart = 0
    AnimationStop = 3
    AnimationInterval = 100
  end
  object Ball2: TDDSprite
    X = 400
    Y = 300
    VelocityX = -0.150000000000000000
    VelocityY = 0.250000000000000000
    AnimationStart = 0
    AnimationStop = 3
    AnimationInterval = 80
  end
  object Ball3: TDDSprite
    X = 250
    Y = 200
    VelocityX = 0.300000000000000000
    VelocityY = -0.200000000000000000
    AccelerationY = 0.000500000000000000
    AnimationStart = 1
    AnimationStop = 2
    AnimationInterval = 150
  end
end
