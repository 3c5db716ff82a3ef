inherited TestChild: TTestChild
  Left = 208
  Caption = 'Child'#13#10'form'
  BorderStyle = bsDialog
  Cursor = crNone
  Font.Height = -12
  OnShow = ChildShow
  inherited Widget1: TTestWidget
    Count = 5
  end
  object Widget2: TTestWidget
    Ratio = -0.25
    Flag = True
  end
end
