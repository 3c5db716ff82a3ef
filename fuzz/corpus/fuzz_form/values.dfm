object A: TA
  P = 'it''s' #13#10 + 'x'
  S = [a, b]
  D = {0A1B
  FF}
  N = -$10
  R = 1.5e-3
  Font.Name = 'Arial'
  object B: TB
  end
end
