inherited SpriteHost: TSpriteHost
  object SpriteA: TDDSprite
    X = 10
    Y = 20
  end
  object Gadget1: TTestGadget
  end
  object SpriteB: TProbeSprite
    X = 100
    Y = 20
    AnimationStart = 3
    AnimationStop = 3
  end
  object SpriteC: TDDSprite
    X = 200
    Y = 20
    Visible = False
  end
end
